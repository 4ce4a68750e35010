# The texts of the four shipped languages: the "VCL" keys of every language-aware window and
# item frame, the shared message texts, and the four list files. make-data.py writes them out.
#
# Every row is (key, English, French, Italian, Dutch). A component whose text is empty in every
# language (container panels, picture buttons without caption, lists filled at run time) has no
# key, so the loader leaves it as it is.

LANGUAGES = ["ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"]


def same(key, text):
    return (key, text, text, text, text)


# --- Main window -------------------------------------------------------------------------------
MAIN = [
    same("MainFrm.Caption", "ORVELLE"),
    ("MainFrm.pnl13.Caption", "SELECT A FUNCTION", "CHOISISSEZ UNE FONCTION", "SCEGLI UNA FUNZIONE", "KIES EEN FUNCTIE"),
    ("MainFrm.pnl3.Caption", "MY PROGRAM", "MON PROGRAMME", "IL MIO PROGRAMMA", "MIJN PROGRAMMA"),
    ("MainFrm.btn1.Caption", "CREATE A NEW PROGRAM", "CRÉER UN NOUVEAU PROGRAMME", "CREA UN NUOVO PROGRAMMA", "NIEUW PROGRAMMA MAKEN"),
    ("MainFrm.btn1.Hint", "Choose the crosses and compose a new program",
     "Choisir les croix et composer un nouveau programme",
     "Scegli le croci e componi un nuovo programma",
     "Kies de kruisen en stel een nieuw programma samen"),
    ("MainFrm.btn2.Caption", "OPEN AN EXISTING PROGRAM", "OUVRIR UN PROGRAMME EXISTANT", "APRI UN PROGRAMMA ESISTENTE", "BESTAAND PROGRAMMA OPENEN"),
    ("MainFrm.btn2.Hint", "Choose the crosses and open a saved program",
     "Choisir les croix et ouvrir un programme enregistré",
     "Scegli le croci e apri un programma salvato",
     "Kies de kruisen en open een opgeslagen programma"),
    ("MainFrm.btn3.Caption", "HELP", "AIDE", "AIUTO", "HULP"),
    ("MainFrm.btn3.Hint", "Open the help document", "Ouvrir le document d'aide", "Apri il documento di aiuto", "Het helpdocument openen"),
    ("MainFrm.btnfunc1.Caption", "ANIMATION", "ANIMATION", "ANIMAZIONE", "ANIMATIE"),
    ("MainFrm.btnfunc1.Hint", "Choose animations for the program", "Choisir des animations pour le programme",
     "Scegli le animazioni per il programma", "Kies animaties voor het programma"),
    ("MainFrm.btnfunc2.Caption", "TIME", "HEURE", "ORA", "TIJD"),
    ("MainFrm.btnfunc2.Hint", "Show the time", "Afficher l'heure", "Mostra l'ora", "De tijd tonen"),
    ("MainFrm.btnfunc3.Caption", "DATE", "DATE", "DATA", "DATUM"),
    ("MainFrm.btnfunc3.Hint", "Show the date", "Afficher la date", "Mostra la data", "De datum tonen"),
    ("MainFrm.btnfunc4.Caption", "TEMP.", "TEMP.", "TEMP.", "TEMP."),
    ("MainFrm.btnfunc4.Hint", "Show the temperature", "Afficher la température", "Mostra la temperatura", "De temperatuur tonen"),
    ("MainFrm.btnfunc5.Caption", "TEXT 1", "TEXTE 1", "TESTO 1", "TEKST 1"),
    ("MainFrm.btnfunc5.Hint", "Show a text of your own", "Afficher votre propre texte", "Mostra un testo personale", "Een eigen tekst tonen"),
    ("MainFrm.btnfunc6.Caption", "TEXT 2", "TEXTE 2", "TESTO 2", "TEKST 2"),
    ("MainFrm.btnfunc6.Hint", "Second text (not available)", "Second texte (non disponible)",
     "Secondo testo (non disponibile)", "Tweede tekst (niet beschikbaar)"),
    ("MainFrm.btnlist1.Hint", "Delete the selected item", "Supprimer l'élément sélectionné",
     "Elimina l'elemento selezionato", "Het geselecteerde onderdeel verwijderen"),
    ("MainFrm.btnlist2.Hint", "Move the selected item up", "Monter l'élément sélectionné",
     "Sposta in alto l'elemento selezionato", "Het geselecteerde onderdeel omhoog verplaatsen"),
    ("MainFrm.btnlist3.Hint", "Move the selected item down", "Descendre l'élément sélectionné",
     "Sposta in basso l'elemento selezionato", "Het geselecteerde onderdeel omlaag verplaatsen"),
    ("MainFrm.btnlist4.Hint", "Delete all items", "Supprimer tous les éléments", "Elimina tutti gli elementi", "Alle onderdelen verwijderen"),
    ("MainFrm.btnlist5.Caption", "PREVIEW MY PROGRAM", "APERÇU DE MON PROGRAMME", "ANTEPRIMA DEL MIO PROGRAMMA", "VOORBEELD VAN MIJN PROGRAMMA"),
    ("MainFrm.btnlist5.Hint", "Play the whole program on the screen", "Jouer tout le programme à l'écran",
     "Riproduci tutto il programma sullo schermo", "Het hele programma op het scherm afspelen"),
    ("MainFrm.btnlist6.Caption", "COMPLETE MY PROGRAM", "TERMINER MON PROGRAMME", "COMPLETA IL MIO PROGRAMMA", "MIJN PROGRAMMA VOLTOOIEN"),
    ("MainFrm.btnlist6.Hint", "Send the program to the chosen crosses", "Envoyer le programme aux croix choisies",
     "Invia il programma alle croci scelte", "Het programma naar de gekozen kruisen sturen"),
    ("MainFrm.Tools.Caption", "Tools", "Outils", "Strumenti", "Extra"),
    ("MainFrm.actRegisteration1.Caption", "Registration of the crosses", "Enregistrement des croix",
     "Registrazione delle croci", "Kruisen registreren"),
    ("MainFrm.actBrightness1.Caption", "Brightness", "Luminosité", "Luminosità", "Helderheid"),
    ("MainFrm.actContour1.Caption", "Contour", "Contour", "Contorno", "Contour"),
    ("MainFrm.actworkingHour1.Caption", "Working hours", "Horaires de fonctionnement", "Orari di funzionamento", "Werktijden"),
    ("MainFrm.actSetTime1.Caption", "Set the clock", "Mettre à l'heure", "Imposta l'orologio", "Klok instellen"),
    ("MainFrm.actPort1.Caption", "Temperature correction", "Correction de la température", "Correzione della temperatura", "Temperatuurcorrectie"),
    ("MainFrm.actFAQ1.Caption", "Help", "Aide", "Aiuto", "Help"),
    ("MainFrm.actUpgrade1.Caption", "Upgrade", "Mise à jour", "Aggiornamento", "Bijwerken"),
    ("MainFrm.actContact1.Caption", "Contact", "Contact", "Contatti", "Contact"),
    ("MainFrm.actExit1.Caption", "Exit", "Quitter", "Esci", "Afsluiten"),
    ("MainFrm.Language1.Caption", "Language", "Langue", "Lingua", "Taal"),
]

# --- Program preview window ---------------------------------------------------------------------
PLAY = [
    ("frmPlayProgram.Caption", "Preview", "Aperçu", "Anteprima", "Voorbeeld"),
]

# --- Registration window ------------------------------------------------------------------------
REGISTER = [
    ("frmRegisterWnd.Caption", "Register", "Enregistrement", "Registrazione", "Registratie"),
    ("frmRegisterWnd.GroupBox1.Caption", "Master", "Maître", "Master", "Master"),
    ("frmRegisterWnd.GroupBox2.Caption", "Slave", "Esclave", "Slave", "Slave"),
    same("frmRegisterWnd.Button1.Caption", "OK"),
    ("frmRegisterWnd.Button1.Hint", "Register this cross as the master", "Enregistrer cette croix comme maître",
     "Registra questa croce come master", "Dit kruis als master registreren"),
    same("frmRegisterWnd.Button2.Caption", "OK"),
    ("frmRegisterWnd.Button2.Hint", "Register this cross", "Enregistrer cette croix", "Registra questa croce", "Dit kruis registreren"),
]

# --- Brightness window --------------------------------------------------------------------------
BRIGHTNESS = [
    ("frmBrightnessWnd.Caption", "Brightness", "Luminosité", "Luminosità", "Helderheid"),
    ("frmBrightnessWnd.RzToolButton1.Hint", "Very low brightness", "Luminosité très faible", "Luminosità molto bassa", "Zeer lage helderheid"),
    ("frmBrightnessWnd.RzToolButton2.Hint", "Low brightness", "Luminosité faible", "Luminosità bassa", "Lage helderheid"),
    ("frmBrightnessWnd.RzToolButton3.Hint", "Medium brightness", "Luminosité moyenne", "Luminosità media", "Gemiddelde helderheid"),
    ("frmBrightnessWnd.RzToolButton4.Hint", "High brightness", "Luminosité forte", "Luminosità alta", "Hoge helderheid"),
    same("frmBrightnessWnd.Button1.Caption", "OK"),
    ("frmBrightnessWnd.Button1.Hint", "Store the brightness and send it", "Enregistrer la luminosité et l'envoyer",
     "Salva la luminosità e inviala", "De helderheid opslaan en verzenden"),
]

# --- Working hours window -----------------------------------------------------------------------
# Label1-Label7: the day names, Monday first. Label8-Label35: the ":" between hour and minutes of
# the day boxes, four per day in box order. Label36-Label49: the "-----" between opening and
# closing, two per day. Label50: the "Non-Stop" heading. Label51: the words before the switch-on
# time. lblzhta1: the line that tells how the boxes are used.
DAYS = [
    ("Monday", "Lundi", "Lunedì", "Maandag"),
    ("Tuesday", "Mardi", "Martedì", "Dinsdag"),
    ("Wednesday", "Mercredi", "Mercoledì", "Woensdag"),
    ("Thursday", "Jeudi", "Giovedì", "Donderdag"),
    ("Friday", "Vendredi", "Venerdì", "Vrijdag"),
    ("Saturday", "Samedi", "Sabato", "Zaterdag"),
    ("Sunday", "Dimanche", "Domenica", "Zondag"),
]


def _working_hours():
    rows = [("frmWorkingHourWnd.Caption", "Working hours", "Horaires de fonctionnement", "Orari di funzionamento", "Werktijden")]
    for i, names in enumerate(DAYS):
        rows.append((f"frmWorkingHourWnd.Label{i + 1}.Caption",) + names)
    for n in range(8, 36):
        rows.append(same(f"frmWorkingHourWnd.Label{n}.Caption", ":"))
    for n in range(36, 50):
        rows.append(same(f"frmWorkingHourWnd.Label{n}.Caption", "-----"))
    rows += [
        ("frmWorkingHourWnd.Label50.Caption", "Non-Stop", "Non-Stop", "Non-Stop", "Non-stop"),
        ("frmWorkingHourWnd.Label51.Caption", "and switch it on again at", "et la rallumer à", "e riaccenderla alle", "en weer inschakelen om"),
        ("frmWorkingHourWnd.lblzhta1.Caption", "Click a time box to choose the hour or the minutes.",
         "Cliquez sur une case pour choisir l'heure ou les minutes.",
         "Fai clic su una casella per scegliere l'ora o i minuti.",
         "Klik op een vakje om het uur of de minuten te kiezen."),
        ("frmWorkingHourWnd.GroupBox1.Caption", "Opening hours", "Heures d'ouverture", "Orari di apertura", "Openingsuren"),
        ("frmWorkingHourWnd.chk1.Caption", "Switch the cross off at", "Éteindre la croix à", "Spegni la croce alle", "Het kruis uitschakelen om"),
        same("frmWorkingHourWnd.btnFAQ.Caption", "?"),
        ("frmWorkingHourWnd.btnOK.Caption", "Confirm", "Valider", "Conferma", "Bevestigen"),
        ("frmWorkingHourWnd.btnOK.Hint", "Store the hours and send them to the master cross",
         "Enregistrer les horaires et les envoyer à la croix maître",
         "Salva gli orari e inviali alla croce master",
         "De tijden opslaan en naar het masterkruis sturen"),
    ]
    # The time menus: their captions are the values the window reads back, so they are the same
    # in every language. pm1: N0-N23, pm2: S0-S11; pm3, pm4, pm5, pm6: MenuItem1-MenuItem72.
    for h in range(24):
        rows.append(same(f"frmWorkingHourWnd.N{h}.Caption", f"{h:02d}"))
    for m in range(12):
        rows.append(same(f"frmWorkingHourWnd.S{m}.Caption", f"{m * 5:02d}"))
    n = 1
    for menu in ("hours", "minutes", "hours", "minutes"):
        values = range(24) if menu == "hours" else range(0, 60, 5)
        for v in values:
            rows.append(same(f"frmWorkingHourWnd.MenuItem{n}.Caption", str(v)))
            n += 1
    return rows


WORKING_HOURS = _working_hours()

# --- Cross selection window ---------------------------------------------------------------------
# Label1: the words before the master serial number; lbl3: the note under the list.
CROSS_LIST = [
    ("FrmCrossSnListWnd.Caption", "Select the crosses", "Sélection des croix", "Selezione delle croci", "Kruisen kiezen"),
    ("FrmCrossSnListWnd.Label1.Caption", "Master cross:", "Croix maître :", "Croce master:", "Masterkruis:"),
    ("FrmCrossSnListWnd.lbl1.Caption", "You have chosen more than one cross. Do you want to synchronise them?",
     "Vous avez choisi plus d'une croix. Voulez-vous les synchroniser ?",
     "Hai scelto più di una croce. Vuoi sincronizzarle?",
     "U hebt meer dan één kruis gekozen. Wilt u ze synchroniseren?"),
    ("FrmCrossSnListWnd.lbl2.Caption", "SELECT THE CROSSES:", "CHOISISSEZ LES CROIX :", "SCEGLI LE CROCI:", "KIES DE KRUISEN:"),
    ("FrmCrossSnListWnd.lbl3.Caption", "Only registered crosses are listed.", "Seules les croix enregistrées sont proposées.",
     "Sono elencate solo le croci registrate.", "Alleen geregistreerde kruisen worden getoond."),
    ("FrmCrossSnListWnd.grp1.Caption", "Synchronisation", "Synchronisation", "Sincronizzazione", "Synchronisatie"),
    ("FrmCrossSnListWnd.LabeledEdit1.EditLabel.Caption", "Master", "Maître", "Master", "Master"),
    same("FrmCrossSnListWnd.Button1.Caption", "OK"),
    ("FrmCrossSnListWnd.Button1.Hint", "Use the chosen crosses", "Utiliser les croix choisies", "Usa le croci scelte", "De gekozen kruisen gebruiken"),
    ("FrmCrossSnListWnd.rg1Items.0", "yes", "oui", "sì", "ja"),
    ("FrmCrossSnListWnd.rg1Items.1", "no", "non", "no", "nee"),
]

# --- Protocol log and progress windows ----------------------------------------------------------
DATA_MONITOR = [
    ("frmDataMonitorWnd.Caption", "Protocol log", "Journal des échanges", "Registro delle comunicazioni", "Communicatielogboek"),
]

# The four troubleshooting panels are each in their own language whatever the interface
# language: pnl1 French (lblzhta4, link lbl4), pnl2 English (lblzhta3, lbl2), pnl3 Dutch
# (lblzhta2, lbl1), pnl4 Italian (lblzhta1, lbl3).
SUPPORT_MAIL = {
    "FRANCAIS": "aide@kestrane.example",
    "ENGLISH": "help@kestrane.example",
    "NEDERLANDS": "hulp@kestrane.example",
    "ITALIANO": "aiuto@kestrane.example",
}
TIPS = [
    ("frmTipsWnd.Caption", "Transmission", "Transmission", "Trasmissione", "Verzending"),
    same("frmTipsWnd.lblzhta4.Caption",
         "La croix ne répond pas. Vérifiez que la croix est allumée. Tournez l'antenne de l'émetteur vers la croix "
         "et réessayez. Si le problème persiste, l'émetteur est peut-être défectueux : écrivez-nous à l'adresse ci-contre."),
    same("frmTipsWnd.lblzhta3.Caption",
         "The cross does not answer. Check that the cross is switched on. Turn the transmitter's antenna towards the cross "
         "and try again. If the problem persists, the transmitter may be faulty: write to us at the address beside this text."),
    same("frmTipsWnd.lblzhta2.Caption",
         "Het kruis antwoordt niet. Controleer of het kruis is ingeschakeld. Draai de antenne van de zender naar het kruis "
         "en probeer het opnieuw. Blijft het probleem bestaan, dan is de zender misschien defect: schrijf ons op het adres naast deze tekst."),
    same("frmTipsWnd.lblzhta1.Caption",
         "La croce non risponde. Verifica che la croce sia accesa. Orienta l'antenna del trasmettitore verso la croce "
         "e riprova. Se il problema persiste, il trasmettitore potrebbe essere guasto: scrivici all'indirizzo qui accanto."),
    same("frmTipsWnd.lbl4.Caption", SUPPORT_MAIL["FRANCAIS"]),
    same("frmTipsWnd.lbl2.Caption", SUPPORT_MAIL["ENGLISH"]),
    same("frmTipsWnd.lbl1.Caption", SUPPORT_MAIL["NEDERLANDS"]),
    same("frmTipsWnd.lbl3.Caption", SUPPORT_MAIL["ITALIANO"]),
    same("frmTipsWnd.Button1.Caption", "OK"),
    ("frmTipsWnd.Button1.Hint", "Close this window", "Fermer cette fenêtre", "Chiudi questa finestra", "Dit venster sluiten"),
]

# --- Temperature correction window --------------------------------------------------------------
CORRECTION = [
    ("frmCorrectionTempWnd.Caption", "Temperature correction", "Correction de la température", "Correzione della temperatura", "Temperatuurcorrectie"),
    same("frmCorrectionTempWnd.Button2.Caption", "℃"),
    ("frmCorrectionTempWnd.Button2.Hint", "Store the correction and send it to the master cross",
     "Enregistrer la correction et l'envoyer à la croix maître",
     "Salva la correzione e inviala alla croce master",
     "De correctie opslaan en naar het masterkruis sturen"),
] + [same(f"frmCorrectionTempWnd.rdcomItems.{i}", f"Com{i + 1}") for i in range(6)] + [
    ("frmCorrectionTempWnd.rdcom.Caption", "Port", "Port", "Porta", "Poort"),
]

# --- Contact window -----------------------------------------------------------------------------
# Each language panel pnl1 (French), pnl2 (English), pnl3 (Dutch), pnl4 (Italian) holds four link
# panels Panel1-Panel16, four per language panel in that order, each filled by one link label
# URLLabel1-URLLabel16 of the same number: web site, support mail, remote-support download and
# (hidden) browser plug-in download. The panels are in their own language in every file.
ABOUT_LINKS = {
    "FRANCAIS": ("Télécharger l'outil d'assistance à distance", "Télécharger le module du navigateur"),
    "ENGLISH": ("Download the remote support tool", "Download the browser plug-in"),
    "NEDERLANDS": ("Hulpprogramma voor hulp op afstand downloaden", "Browserplug-in downloaden"),
    "ITALIANO": ("Scarica lo strumento di assistenza remota", "Scarica il plug-in del browser"),
}
WEB_SITE = "www.kestrane.example"


def _about():
    rows = [same("frmAboutWnd.Caption", "Kestrane")]
    for k, lang in enumerate(["FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"]):
        first = 4 * k + 1
        remote, plugin = ABOUT_LINKS[lang]
        rows += [
            same(f"frmAboutWnd.URLLabel{first}.Caption", WEB_SITE),
            same(f"frmAboutWnd.URLLabel{first + 1}.Caption", SUPPORT_MAIL[lang]),
            same(f"frmAboutWnd.URLLabel{first + 2}.Caption", remote),
            same(f"frmAboutWnd.URLLabel{first + 3}.Caption", plugin),
        ]
    return rows


ABOUT = _about()

# --- Animation chooser --------------------------------------------------------------------------
# lbl1/lbl2 the "-" and "+" of the speed bar, lbl3/lbl4 those of the stay bar; lbl5 the message
# shown for an eighth animation; pnl5 the heading above the list; pnl6 the colour row.
ANIMATION_WND = [
    ("frmAnimationWnd.Caption", "Animations", "Animations", "Animazioni", "Animaties"),
    same("frmAnimationWnd.lbl1.Caption", "-"),
    same("frmAnimationWnd.lbl2.Caption", "+"),
    same("frmAnimationWnd.lbl3.Caption", "-"),
    same("frmAnimationWnd.lbl4.Caption", "+"),
    ("frmAnimationWnd.lbl5.Caption", "You can choose at most 7 animations.", "7 animations au maximum.",
     "Massimo 7 animazioni.", "U kunt maximaal 7 animaties kiezen."),
    ("frmAnimationWnd.pnl5.Caption", "CHOOSE UP TO 7 ANIMATIONS", "CHOISISSEZ JUSQU'À 7 ANIMATIONS",
     "SCEGLI FINO A 7 ANIMAZIONI", "KIES MAXIMAAL 7 ANIMATIES"),
    ("frmAnimationWnd.pnl6.Caption", "COLOUR", "COULEUR", "COLORE", "KLEUR"),
    ("frmAnimationWnd.cxrdgrp1.Properties.Items[0].Caption", "GREEN", "VERT", "VERDE", "GROEN"),
    ("frmAnimationWnd.cxrdgrp1.Properties.Items[1].Caption", "WHITE", "BLANC", "BIANCO", "WIT"),
    ("frmAnimationWnd.Pstatic.Caption", "STATIC", "STATIQUE", "STATICA", "STATISCH"),
    ("frmAnimationWnd.rg1.Properties.Items[0].Caption", "YES", "OUI", "SÌ", "JA"),
    ("frmAnimationWnd.rg1.Properties.Items[1].Caption", "NO", "NON", "NO", "NEE"),
    ("frmAnimationWnd.pnlSpeed.Caption", "SPEED", "VITESSE", "VELOCITÀ", "SNELHEID"),
    ("frmAnimationWnd.pnlStop.Caption", "DISPLAY TIME", "DURÉE D'AFFICHAGE", "DURATA DI VISUALIZZAZIONE", "WEERGAVETIJD"),
    same("frmAnimationWnd.btnOk.Caption", "OK"),
    ("frmAnimationWnd.btnOk.Hint", "Put the checked animations into the program", "Mettre les animations cochées dans le programme",
     "Inserisci nel programma le animazioni spuntate", "De aangevinkte animaties in het programma zetten"),
]

# --- Language window ----------------------------------------------------------------------------
LANGUAGE_WND = [
    ("frmLanguageWnd.Caption", "Language", "Langue", "Lingua", "Taal"),
    same("frmLanguageWnd.Button1.Caption", "OK"),
    ("frmLanguageWnd.Button1.Hint", "Use the chosen language", "Utiliser la langue choisie", "Usa la lingua scelta", "De gekozen taal gebruiken"),
]

# --- Contour window -----------------------------------------------------------------------------
CONTOUR = [
    ("frmContour.Caption", "Contour", "Contour", "Contorno", "Contour"),
    ("frmContour.rgContourItems.0", "Static (green)", "Statique (vert)", "Statico (verde)", "Statisch (groen)"),
    ("frmContour.rgContourItems.1", "Static (white)", "Statique (blanc)", "Statico (bianco)", "Statisch (wit)"),
    ("frmContour.rgContourItems.2", "Animated", "Animé", "Animato", "Geanimeerd"),
    ("frmContour.rgContour.Caption", "Contour mode", "Mode du contour", "Modalità del contorno", "Contourmodus"),
    same("frmContour.Button1.Caption", "OK"),
    ("frmContour.Button1.Hint", "Store the contour mode and send it", "Enregistrer le mode du contour et l'envoyer",
     "Salva la modalità del contorno e inviala", "De contourmodus opslaan en verzenden"),
]

# --- Item editor frames -------------------------------------------------------------------------
# pnl4 is the mini cross colour row (rbGMini, rbWMini), pnl5 the text colour row (rbGText,
# rbWText); lbl1/lbl2 the "-" and "+" of the speed bar, lbl3/lbl4 those of the stay bar.
YES = ("YES", "OUI", "SÌ", "JA")
NO = ("NO", "NON", "NO", "NEE")
GREEN = ("GREEN", "VERT", "VERDE", "GROEN")
WHITE = ("WHITE", "BLANC", "BIANCO", "WIT")


def _speed_and_stay(owner):
    return [
        (f"{owner}.pnlSpeed.Caption", "SPEED", "VITESSE", "VELOCITÀ", "SNELHEID"),
        (f"{owner}.pnlDlay.Caption", "DISPLAY TIME", "DURÉE D'AFFICHAGE", "DURATA DI VISUALIZZAZIONE", "WEERGAVETIJD"),
        same(f"{owner}.lbl1.Caption", "-"),
        same(f"{owner}.lbl2.Caption", "+"),
        same(f"{owner}.lbl3.Caption", "-"),
        same(f"{owner}.lbl4.Caption", "+"),
        (f"{owner}.btnOK.Caption", "ADD FUNCTION TO MY PROGRAM", "AJOUTER À MON PROGRAMME",
         "AGGIUNGI AL MIO PROGRAMMA", "TOEVOEGEN AAN MIJN PROGRAMMA"),
        (f"{owner}.btnOK.Hint", "Add this item to the program", "Ajouter cet élément au programme",
         "Aggiungi questo elemento al programma", "Dit onderdeel aan het programma toevoegen"),
    ]


def _cross_options(owner, effect_list):
    rows = []
    if effect_list:
        rows.append((f"{owner}.pnl1.Caption", "EFFECT", "EFFET", "EFFETTO", "EFFECT"))
    rows += [
        (f"{owner}.pnl4.Caption", "MINI CROSS COLOUR", "COULEUR DE LA MINI-CROIX", "COLORE DELLA MINI CROCE", "KLEUR VAN HET MINIKRUIS"),
        (f"{owner}.rbGMini.Caption",) + GREEN,
        (f"{owner}.rbWMini.Caption",) + WHITE,
        (f"{owner}.pnl5.Caption", "TEXT COLOUR", "COULEUR DU TEXTE", "COLORE DEL TESTO", "KLEUR VAN DE TEKST"),
        (f"{owner}.rbGText.Caption",) + GREEN,
        (f"{owner}.rbWText.Caption",) + WHITE,
        (f"{owner}.pnlCross.Caption", "MINI CROSS", "MINI-CROIX", "MINI CROCE", "MINIKRUIS"),
        (f"{owner}.rb1.Caption",) + YES,
        (f"{owner}.rb2.Caption",) + NO,
        (f"{owner}.pnlReversed.Caption", "REVERSED", "INVERSÉ", "INVERTITO", "OMGEKEERD"),
        (f"{owner}.rb3.Caption",) + YES,
        (f"{owner}.rb4.Caption",) + NO,
    ]
    return rows + _speed_and_stay(owner)


def _static_row(owner):
    return [
        (f"{owner}.pnlstatic.Caption", "STATIC", "STATIQUE", "STATICO", "STATISCH"),
        (f"{owner}.rbStatic1.Caption",) + YES,
        (f"{owner}.rbStatic2.Caption",) + NO,
    ]


FRAME_ANIMATION = [
    ("frmAnimation.pnl1.Caption", "ANIMATION", "ANIMATION", "ANIMAZIONE", "ANIMATIE"),
    ("frmAnimation.pnlColor.Caption", "CROSS COLOUR", "COULEUR DE LA CROIX", "COLORE DELLA CROCE", "KLEUR VAN HET KRUIS"),
    ("frmAnimation.rbColor1.Caption",) + GREEN,
    ("frmAnimation.rbColor2.Caption",) + WHITE,
] + _static_row("frmAnimation") + _speed_and_stay("frmAnimation")
FRAME_DATE = _static_row("frmData") + _cross_options("frmData", effect_list=False)
FRAME_TEMP = _cross_options("frmTemp", effect_list=True)
FRAME_TEXT = _cross_options("frmText1", effect_list=True)
FRAME_TIME = _cross_options("frmTime", effect_list=True)

# Section "VCL", in the order of the windows and frames.
VCL = (MAIN + PLAY + REGISTER + BRIGHTNESS + WORKING_HOURS + CROSS_LIST + DATA_MONITOR + TIPS + CORRECTION + ABOUT
       + ANIMATION_WND + LANGUAGE_WND + CONTOUR + FRAME_ANIMATION + FRAME_DATE + FRAME_TEMP + FRAME_TEXT + FRAME_TIME)

# --- Message texts ------------------------------------------------------------------------------
ASK_TIME_CLOSE = (
    "Click a time box and choose the hour or the minutes from the list. Each day has two opening periods; "
    "tick Non-Stop for a day without a break. The cross switches itself off at the switch-off time and on again at the switch-on time.",
    "Cliquez sur une case et choisissez l'heure ou les minutes dans la liste. Chaque jour a deux périodes d'ouverture ; "
    "cochez Non-Stop pour un jour sans interruption. La croix s'éteint à l'heure d'extinction et se rallume à l'heure d'allumage.",
    "Fai clic su una casella e scegli l'ora o i minuti dall'elenco. Ogni giorno ha due periodi di apertura; "
    "spunta Non-Stop per un giorno senza pausa. La croce si spegne all'ora di spegnimento e si riaccende all'ora di accensione.",
    "Klik op een vakje en kies het uur of de minuten uit de lijst. Elke dag heeft twee openingsperiodes; "
    "vink Non-stop aan voor een dag zonder onderbreking. Het kruis schakelt zichzelf uit op het uitschakeltijdstip en weer in op het inschakeltijdstip.",
)

MESSAGES = [
    ("Sending", "Sending, please wait...", "Envoi en cours, veuillez patienter...", "Invio in corso, attendere prego...",
     "Bezig met verzenden, even geduld..."),
    ("AnswerError", "The cross does not answer!", "La croix ne répond pas !", "La croce non risponde!", "Het kruis antwoordt niet!"),
    ("SendingOk", "Sent successfully.", "Envoi réussi.", "Invio riuscito.", "Met succes verzonden."),
    ("DeleteALL", "Do you really want to delete everything?", "Voulez-vous vraiment tout supprimer ?",
     "Vuoi davvero eliminare tutto?", "Wilt u echt alles verwijderen?"),
    ("SystemMSG", "System message", "Message du système", "Messaggio di sistema", "Systeemmelding"),
    ("selectAfun", "Please select a function.", "Veuillez choisir une fonction.", "Scegli una funzione.", "Kies een functie."),
    ("Savehint", "Do you want to save the program as a file?", "Voulez-vous enregistrer le programme dans un fichier ?",
     "Vuoi salvare il programma in un file?", "Wilt u het programma als bestand opslaan?"),
    ("Sendhint", "Do you want to send the program to the crosses now?", "Voulez-vous envoyer le programme aux croix maintenant ?",
     "Vuoi inviare ora il programma alle croci?", "Wilt u het programma nu naar de kruisen sturen?"),
    ("RegisterEndRstar", "The registration is complete. Please restart the program.",
     "L'enregistrement est terminé. Veuillez redémarrer le programme.",
     "La registrazione è completata. Riavvia il programma.",
     "De registratie is voltooid. Start het programma opnieuw."),
    ("Registerfirst", "Please register your crosses first.", "Veuillez d'abord enregistrer vos croix.",
     "Registra prima le tue croci.", "Registreer eerst uw kruisen."),
    ("Registerinfo", "Enter the serial number of the cross (for example QX207-0001) and press OK.",
     "Saisissez le numéro de série de la croix (par exemple QX207-0001) et appuyez sur OK.",
     "Inserisci il numero di serie della croce (per esempio QX207-0001) e premi OK.",
     "Voer het serienummer van het kruis in (bijvoorbeeld QX207-0001) en druk op OK."),
    ("StartPreview", "PREVIEW MY PROGRAM", "APERÇU DE MON PROGRAMME", "ANTEPRIMA DEL MIO PROGRAMMA", "VOORBEELD VAN MIJN PROGRAMMA"),
    ("StopPreview", "STOP THE PREVIEW", "ARRÊTER L'APERÇU", "FERMA L'ANTEPRIMA", "VOORBEELD STOPPEN"),
    ("AskTimeClose",) + ASK_TIME_CLOSE,
    ("MasterBusy", "The master cross is busy. Please try again in a moment.",
     "La croix maître est occupée. Veuillez réessayer dans un instant.",
     "La croce master è occupata. Riprova tra poco.",
     "Het masterkruis is bezig. Probeer het zo meteen opnieuw."),
    ("PortOpenError", "No cross is connected. Connect the cross to a USB port and try again.",
     "Aucune croix n'est connectée. Branchez la croix sur un port USB et réessayez.",
     "Nessuna croce è collegata. Collega la croce a una porta USB e riprova.",
     "Er is geen kruis aangesloten. Sluit het kruis aan op een USB-poort en probeer het opnieuw."),
    ("AskSavetext", "Do you want to save the current program before you start a new one?",
     "Voulez-vous enregistrer le programme actuel avant d'en commencer un nouveau ?",
     "Vuoi salvare il programma attuale prima di iniziarne uno nuovo?",
     "Wilt u het huidige programma opslaan voordat u een nieuw begint?"),
]

NEW_MESSAGES = [("AskTimeClose",) + ASK_TIME_CLOSE]

# The words of the file errors (section "FileMessage"): %1 is the file, %2 the reason; in
# CannotCopy %1 and %2 are the two files and %3 the reason. The English ones are the program's own.
FILE_MESSAGES = [
    ("CannotWrite", "Cannot write %1: %2", "Impossible d'écrire %1 : %2", "Impossibile scrivere %1: %2",
     "Kan %1 niet schrijven: %2"),
    ("CannotRead", "Cannot read %1: %2", "Impossible de lire %1 : %2", "Impossibile leggere %1: %2",
     "Kan %1 niet lezen: %2"),
    ("FileMissing", "Cannot read %1: the file does not exist.", "Impossible de lire %1 : le fichier n'existe pas.",
     "Impossibile leggere %1: il file non esiste.", "Kan %1 niet lezen: het bestand bestaat niet."),
    ("UnreadNotReplaced", "the file exists but could not be read (%1), so it is not replaced",
     "le fichier existe mais n'a pas pu être lu (%1), il n'est donc pas remplacé",
     "il file esiste ma non è stato possibile leggerlo (%1), quindi non viene sostituito",
     "het bestand bestaat maar kon niet worden gelezen (%1), dus het wordt niet vervangen"),
    ("CannotOpen", "Cannot open file \"%1\". %2", "Impossible d'ouvrir le fichier « %1 ». %2",
     "Impossibile aprire il file \"%1\". %2", "Kan het bestand \"%1\" niet openen. %2"),
    ("CannotCreateFolder", "Cannot create the folder %1: %2", "Impossible de créer le dossier %1 : %2",
     "Impossibile creare la cartella %1: %2", "Kan de map %1 niet aanmaken: %2"),
    ("CannotCopy", "Cannot copy %1 to %2: %3", "Impossible de copier %1 vers %2 : %3",
     "Impossibile copiare %1 in %2: %3", "Kan %1 niet naar %2 kopiëren: %3"),
    ("ProgramNotSaved", "The program could not be saved to %1:", "Le programme n'a pas pu être enregistré dans %1 :",
     "Non è stato possibile salvare il programma in %1:", "Het programma kon niet worden opgeslagen in %1:"),
    ("ProgramNotOpened", "The program file %1 could not be opened:",
     "Le fichier de programme %1 n'a pas pu être ouvert :",
     "Non è stato possibile aprire il file di programma %1:",
     "Het programmabestand %1 kon niet worden geopend:"),
    ("ListKeptInWindow", "The list stays in this window until the program ends; closing the window again tries again.",
     "La liste reste dans cette fenêtre jusqu'à la fin du programme ; fermer à nouveau la fenêtre réessaie.",
     "L'elenco resta in questa finestra fino alla chiusura del programma; chiudere di nuovo la finestra riprova.",
     "De lijst blijft in dit venster tot het programma stopt; het venster opnieuw sluiten probeert het opnieuw."),
    ("ChoiceNotSaved", "The choice was not saved. Press OK to try again, or Escape to send nothing.",
     "Le choix n'a pas été enregistré. Appuyez sur OK pour réessayer, ou sur Échap pour ne rien envoyer.",
     "La scelta non è stata salvata. Premi OK per riprovare, o Esc per non inviare nulla.",
     "De keuze is niet opgeslagen. Druk op OK om het opnieuw te proberen, of op Escape om niets te verzenden."),
    ("NameInTheWay", "a file of that name is in the way", "un fichier du même nom existe déjà",
     "esiste già un file con lo stesso nome", "er bestaat al een bestand met die naam"),
    ("TooLarge", "it holds %1 bytes, more than the %2 bytes such a file may hold",
     "il contient %1 octets, plus que les %2 octets qu'un tel fichier peut contenir",
     "contiene %1 byte, più dei %2 byte che un file di questo tipo può contenere",
     "het bevat %1 bytes, meer dan de %2 bytes die zo'n bestand mag bevatten"),
    ("TooLargeUnmeasured", "it holds more than the %1 bytes such a file may hold",
     "il contient plus que les %1 octets qu'un tel fichier peut contenir",
     "contiene più dei %1 byte che un file di questo tipo può contenere",
     "het bevat meer dan de %1 bytes die zo'n bestand mag bevatten"),
    ("CrossListTooLarge", "%1 is larger than any list of crosses (more than %2 bytes or %3 rows); it was not read.",
     "%1 est trop volumineux pour une liste de croix (plus de %2 octets ou de %3 lignes) ; il n'a pas été lu.",
     "%1 è troppo grande per un elenco di croci (più di %2 byte o di %3 righe); non è stato letto.",
     "%1 is te groot voor een lijst van kruisen (meer dan %2 bytes of %3 regels); het is niet gelezen."),
    ("SettingsUnread",
     "%1 could not be read when the program started, and still cannot (%2); it is not replaced, so that the "
     "settings it holds are not lost.",
     "%1 n'a pas pu être lu au démarrage du programme et ne peut toujours pas l'être (%2) ; il n'est pas remplacé, "
     "afin que les réglages qu'il contient ne soient pas perdus.",
     "Non è stato possibile leggere %1 all'avvio del programma e non lo è tuttora (%2); il file non viene "
     "sostituito, così che le impostazioni che contiene non vadano perse.",
     "%1 kon bij het starten van het programma niet worden gelezen en nog steeds niet (%2); het wordt niet "
     "vervangen, zodat de instellingen die het bevat niet verloren gaan."),
    ("ProgramFileMissing", "The file does not exist.", "Le fichier n'existe pas.", "Il file non esiste.",
     "Het bestand bestaat niet."),
    ("ProgramFileUnread", "The file cannot be read: %1.", "Le fichier ne peut pas être lu : %1.",
     "Il file non può essere letto: %1.", "Het bestand kan niet worden gelezen: %1."),
    ("FieldNotOneByte", "the field \"%1\" holds %2: it must fit one byte, and %3.",
     "le champ « %1 » contient %2 : il doit tenir dans un octet, et %3.",
     "il campo \"%1\" contiene %2: deve stare in un byte, e %3.",
     "het veld \"%1\" bevat %2: het moet in één byte passen, en %3."),
    ("FieldBreaksRule", "the field \"%1\" holds \"%2\": %3.", "le champ « %1 » contient « %2 » : %3.",
     "il campo \"%1\" contiene \"%2\": %3.", "het veld \"%1\" bevat \"%2\": %3."),
    ("FieldEmpty", "the field \"%1\" is empty.", "le champ « %1 » est vide.", "il campo \"%1\" è vuoto.",
     "het veld \"%1\" is leeg."),
    # %2 is why the file could not be read; the texts are still those of the language in use.
    ("LanguageFileUnread", "The language file %1 could not be read (%2); the texts stay as they were.",
     "Le fichier de langue %1 n'a pas pu être lu (%2) ; les textes restent tels qu'ils étaient.",
     "Non è stato possibile leggere il file della lingua %1 (%2); i testi restano com'erano.",
     "Het taalbestand %1 kon niet worden gelezen (%2); de teksten blijven zoals ze waren."),
    ("NotRegularFile", "it is no regular file (a device or a pipe)",
     "ce n'est pas un fichier ordinaire (un périphérique ou un tube)",
     "non è un file normale (un dispositivo o una pipe)",
     "het is geen gewoon bestand (een apparaat of een pipe)"),
    ("TooLargeToSave",
     "saved, it would hold %1 bytes, more than the %2 bytes such a file may hold, so that it could not be "
     "read again; the file is left as it was",
     "une fois enregistré, il contiendrait %1 octets, plus que les %2 octets qu'un tel fichier peut contenir, "
     "et ne pourrait plus être lu ; le fichier reste tel qu'il était",
     "una volta salvato conterrebbe %1 byte, più dei %2 byte che un file di questo tipo può contenere, e non "
     "potrebbe più essere letto; il file resta com'era",
     "opgeslagen zou het %1 bytes bevatten, meer dan de %2 bytes die zo'n bestand mag bevatten, en kon het "
     "niet meer worden gelezen; het bestand blijft zoals het was"),
    ("TooManyRowsToSave",
     "saved, it would hold %1 rows, more than the %2 rows such a list may hold, so that it could not be "
     "read again; the file is left as it was",
     "une fois enregistrée, elle contiendrait %1 lignes, plus que les %2 lignes qu'une telle liste peut "
     "contenir, et ne pourrait plus être lue ; le fichier reste tel qu'il était",
     "una volta salvato conterrebbe %1 righe, più delle %2 righe che un elenco di questo tipo può contenere, "
     "e non potrebbe più essere letto; il file resta com'era",
     "opgeslagen zou het %1 regels bevatten, meer dan de %2 regels die zo'n lijst mag bevatten, en kon het "
     "niet meer worden gelezen; het bestand blijft zoals het was"),
]

# The words of the notices and refusals of the main window and the dialogs (section
# "NoticeMessage"); the %n marks stand for the same things in every language.
NOTICE_MESSAGES = [
    ("SendBusy", "Another transmission to the crosses is under way. Please try again when it has finished.",
     "Une autre transmission vers les croix est en cours. Veuillez réessayer lorsqu'elle sera terminée.",
     "È in corso un'altra trasmissione alle croci. Riprova quando sarà terminata.",
     "Er loopt al een andere overdracht naar de kruisen. Probeer het opnieuw wanneer die klaar is."),
    ("MoreLines", "and %1 more", "et %1 de plus", "e altri %1", "en nog %1"),
    ("StartProblems", "These problems came up when the program started:",
     "Ces problèmes sont survenus au démarrage du programme :",
     "Questi problemi si sono verificati all'avvio del programma:",
     "Deze problemen deden zich voor bij het starten van het programma:"),
    ("BrightnessNotChosen", "No brightness level is chosen (the settings hold %1). Choose a level, then press OK.",
     "Aucun niveau de luminosité n'est choisi (les réglages indiquent %1). Choisissez un niveau, puis appuyez sur OK.",
     "Nessun livello di luminosità è stato scelto (le impostazioni riportano %1). Scegli un livello, poi premi OK.",
     "Er is geen helderheidsniveau gekozen (de instellingen bevatten %1). Kies een niveau en druk dan op OK."),
    ("AnimationsNotAdded", "A program holds at most %1 items, so these animations were not added: %2.",
     "Un programme contient au plus %1 éléments ; ces animations n'ont donc pas été ajoutées : %2.",
     "Un programma contiene al massimo %1 elementi, quindi queste animazioni non sono state aggiunte: %2.",
     "Een programma bevat ten hoogste %1 onderdelen, dus deze animaties zijn niet toegevoegd: %2."),
    ("SerialsCannotAddress",
     "%1: these serial numbers cannot address a cross (a serial number is %2 characters, none of them a control "
     "character or \"|\"); they are not offered:",
     "%1 : ces numéros de série ne peuvent désigner aucune croix (un numéro de série compte %2 caractères, dont "
     "aucun n'est un caractère de contrôle ni « | ») ; ils ne sont pas proposés :",
     "%1: questi numeri di serie non possono indirizzare una croce (un numero di serie ha %2 caratteri, nessuno dei "
     "quali è un carattere di controllo o \"|\"); non vengono proposti:",
     "%1: deze serienummers kunnen geen kruis aanspreken (een serienummer telt %2 tekens, geen daarvan een "
     "stuurteken of \"|\"); ze worden niet aangeboden:"),
    ("SelectionNotReplaced", "It was not replaced.", "Il n'a pas été remplacé.", "Non è stato sostituito.",
     "Het is niet vervangen."),
    ("ChoiceSavedOnly",
     "The crosses chosen were saved, but the master cross and the synchronisation were not. Press OK to try "
     "again, or Escape to send nothing.",
     "Les croix choisies ont été enregistrées, mais pas la croix maître ni la synchronisation. Appuyez sur OK "
     "pour réessayer, ou sur Échap pour ne rien envoyer.",
     "Le croci scelte sono state salvate, ma la croce master e la sincronizzazione no. Premi OK per riprovare, "
     "o Esc per non inviare nulla.",
     "De gekozen kruisen zijn opgeslagen, maar het masterkruis en de synchronisatie niet. Druk op OK om het "
     "opnieuw te proberen, of op Escape om niets te verzenden."),
    ("SynchronisationSavedOnly",
     "The master cross and the synchronisation were saved, but the crosses chosen were not. Press OK to try "
     "again, or Escape to send nothing.",
     "La croix maître et la synchronisation ont été enregistrées, mais pas les croix choisies. Appuyez sur OK "
     "pour réessayer, ou sur Échap pour ne rien envoyer.",
     "La croce master e la sincronizzazione sono state salvate, ma le croci scelte no. Premi OK per riprovare, "
     "o Esc per non inviare nulla.",
     "Het masterkruis en de synchronisatie zijn opgeslagen, maar de gekozen kruisen niet. Druk op OK om het "
     "opnieuw te proberen, of op Escape om niets te verzenden."),
    ("SelectionKeptListUnread",
     "%1 could not be read, so the crosses cannot be chosen; the choice saved before is kept. Press Escape to "
     "send nothing, and choose again once the list can be read.",
     "%1 n'a pas pu être lu, les croix ne peuvent donc pas être choisies ; le choix enregistré auparavant est "
     "conservé. Appuyez sur Échap pour ne rien envoyer, et choisissez à nouveau dès que la liste pourra être lue.",
     "Non è stato possibile leggere %1, quindi le croci non possono essere scelte; la scelta salvata in precedenza "
     "viene conservata. Premi Esc per non inviare nulla, e scegli di nuovo non appena l'elenco potrà essere letto.",
     "%1 kon niet worden gelezen, dus de kruisen kunnen niet worden gekozen; de eerder opgeslagen keuze blijft "
     "bewaard. Druk op Escape om niets te verzenden, en kies opnieuw zodra de lijst gelezen kan worden."),
    ("RegisterAddedLater",
     "The file is left as it is. The crosses entered here are added to it once it can be read.",
     "Le fichier est laissé tel quel. Les croix saisies ici y seront ajoutées dès qu'il pourra être lu.",
     "Il file resta com'è. Le croci inserite qui vi saranno aggiunte non appena sarà possibile leggerlo.",
     "Het bestand blijft zoals het is. De hier ingevoerde kruisen worden eraan toegevoegd zodra het gelezen kan "
     "worden."),
    ("RegisterNotReplaced", "%1 was not replaced.", "%1 n'a pas été remplacé.", "%1 non è stato sostituito.",
     "%1 is niet vervangen."),
    ("RegisterEntriesLost", "The crosses entered since the list was last saved are not kept.",
     "Les croix saisies depuis le dernier enregistrement de la liste ne sont pas conservées.",
     "Le croci inserite dall'ultimo salvataggio dell'elenco non vengono conservate.",
     "De kruisen die zijn ingevoerd sinds de lijst het laatst is opgeslagen, worden niet bewaard."),
    ("MasterKeptForRun", "The master cross is kept until the program ends.",
     "La croix maître est conservée jusqu'à la fermeture du programme.",
     "La croce master viene conservata fino alla chiusura del programma.",
     "Het masterkruis wordt bewaard tot het programma wordt afgesloten."),
    ("SettingsCannotBeSent", "These settings in use cannot be sent to the crosses as they are:",
     "Ces réglages en vigueur ne peuvent pas être envoyés tels quels aux croix :",
     "Queste impostazioni in uso non possono essere inviate alle croci così come sono:",
     "Deze geldende instellingen kunnen niet zoals ze zijn naar de kruisen worden gestuurd:"),
    ("SettingsRefusedOnOpen", "When the file is opened, these settings are refused and the ones in use then are kept.",
     "À l'ouverture du fichier, ces réglages seront refusés et ceux alors en vigueur seront conservés.",
     "All'apertura del file queste impostazioni verranno rifiutate e resteranno quelle in uso in quel momento.",
     "Wanneer het bestand wordt geopend, worden deze instellingen geweigerd en blijven de dan geldende behouden."),
    ("EntriesCannotBeStored", "These entries cannot be stored in a program file as they are:",
     "Ces éléments ne peuvent pas être enregistrés tels quels dans un fichier de programme :",
     "Questi elementi non possono essere memorizzati così come sono in un file di programma:",
     "Deze onderdelen kunnen niet zoals ze zijn in een programmabestand worden opgeslagen:"),
    ("OpenedSettingsRefused",
     "The program in %1 was opened, but these of its settings break a rule and were not taken; the settings in "
     "use are kept in their place:",
     "Le programme du fichier %1 a été ouvert, mais les réglages suivants enfreignent une règle et n'ont pas été repris ; "
     "les réglages en vigueur restent à leur place :",
     "Il programma del file %1 è stato aperto, ma le seguenti impostazioni violano una regola e non sono state accolte; "
     "al loro posto restano le impostazioni in uso:",
     "Het programma uit %1 is geopend, maar de volgende instellingen ervan overtreden een regel en zijn niet "
     "overgenomen; de geldende instellingen blijven in hun plaats:"),
    ("ControlCharacter", "it holds a control character", "il contient un caractère de contrôle",
     "contiene un carattere di controllo", "het bevat een stuurteken"),
    ("DayFlagCount", "it holds %1 day flags, not %2", "il contient %1 indicateurs de jour, et non %2",
     "contiene %1 indicatori di giorno, non %2", "het bevat %1 dagvlaggen, geen %2"),
    ("NoTime", "\"%1\" is no time HH:MM (hours 00 to 23 with minutes 00 to 59, or 24:00)",
     "« %1 » n'est pas une heure HH:MM (heures de 00 à 23 et minutes de 00 à 59, ou 24:00)",
     "\"%1\" non è un orario HH:MM (ore da 00 a 23 e minuti da 00 a 59, oppure 24:00)",
     "\"%1\" is geen tijd UU:MM (uren 00 tot 23 met minuten 00 tot 59, of 24:00)"),
    ("TimeCount", "it holds %1 times, not %2", "il contient %1 horaires, et non %2", "contiene %1 orari, non %2",
     "het bevat %1 tijden, geen %2"),
    ("OutsideRange", "%1 lies outside %2 to %3", "%1 est hors de l'intervalle de %2 à %3",
     "%1 è fuori dall'intervallo da %2 a %3", "%1 ligt buiten %2 tot %3"),
    ("DayFlagsNotSent", "The opening hours' day flags \"%1\" cannot be sent: %2.",
     "Les indicateurs de jour des horaires d'ouverture « %1 » ne peuvent pas être envoyés : %2.",
     "Gli indicatori di giorno degli orari di apertura \"%1\" non possono essere inviati: %2.",
     "De dagvlaggen van de openingstijden \"%1\" kunnen niet worden verzonden: %2."),
    # %1 is one of the day names below.
    ("DayHoursNotSent", "%1's opening hours \"%2\" cannot be sent: %3.",
     "Les horaires d'ouverture du %1 « %2 » ne peuvent pas être envoyés : %3.",
     "Gli orari di apertura di %1 \"%2\" non possono essere inviati: %3.",
     "De openingstijden van %1 \"%2\" kunnen niet worden verzonden: %3."),
    ("SpecialDayFlagsNotSent", "The special opening hours' flags \"%1\" cannot be sent: %2.",
     "Les indicateurs des horaires d'ouverture particuliers « %1 » ne peuvent pas être envoyés : %2.",
     "Gli indicatori degli orari di apertura speciali \"%1\" non possono essere inviati: %2.",
     "De vlaggen van de bijzondere openingstijden \"%1\" kunnen niet worden verzonden: %2."),
    ("SwitchOffNotSent", "The switch-off time cannot be sent: %1.",
     "L'heure d'extinction ne peut pas être envoyée : %1.",
     "L'orario di spegnimento non può essere inviato: %1.",
     "Het uitschakeltijdstip kan niet worden verzonden: %1."),
    ("SwitchOnNotSent", "The switch-on time cannot be sent: %1.",
     "L'heure d'allumage ne peut pas être envoyée : %1.",
     "L'orario di accensione non può essere inviato: %1.",
     "Het inschakeltijdstip kan niet worden verzonden: %1."),
    ("BrightnessNotSent", "The brightness in the settings cannot be sent: %1.",
     "La luminosité des réglages ne peut pas être envoyée : %1.",
     "La luminosità nelle impostazioni non può essere inviata: %1.",
     "De helderheid in de instellingen kan niet worden verzonden: %1."),
    ("SpecialBrightnessNotSent", "The special brightness in the settings cannot be sent: %1.",
     "La luminosité particulière des réglages ne peut pas être envoyée : %1.",
     "La luminosità speciale nelle impostazioni non può essere inviata: %1.",
     "De bijzondere helderheid in de instellingen kan niet worden verzonden: %1."),
    ("CorrectionNotSent", "The temperature correction in the settings cannot be sent: %1.",
     "La correction de température des réglages ne peut pas être envoyée : %1.",
     "La correzione della temperatura nelle impostazioni non può essere inviata: %1.",
     "De temperatuurcorrectie in de instellingen kan niet worden verzonden: %1."),
    # The working hours window: %1 is a day name below, %2 one of the four times that follow.
    ("DayTimeBad", "%1, %2 time: %3.", "Le %1, heure de %2 : %3.", "Giorno %1, orario di %2: %3.",
     "Op %1, tijdstip van %2: %3."),
    ("FirstOpening", "first opening", "première ouverture", "prima apertura", "eerste opening"),
    ("FirstClosing", "first closing", "première fermeture", "prima chiusura", "eerste sluiting"),
    ("SecondOpening", "second opening", "seconde ouverture", "seconda apertura", "tweede opening"),
    ("SecondClosing", "second closing", "seconde fermeture", "seconda chiusura", "tweede sluiting"),
    ("SwitchOffBad", "The switch-off time: %1.", "L'heure d'extinction : %1.", "L'orario di spegnimento: %1.",
     "Het uitschakeltijdstip: %1."),
    ("SwitchOnBad", "The switch-on time: %1.", "L'heure d'allumage : %1.", "L'orario di accensione: %1.",
     "Het inschakeltijdstip: %1."),
    ("NothingSaved", "Nothing was saved.", "Rien n'a été enregistré.", "Non è stato salvato nulla.",
     "Er is niets opgeslagen."),
    # The animation chooser's OK: each line is followed by the animations it names, one a line.
    ("AnimationsNotOffered",
     "These animations are not among those offered for this language, so they left the program:",
     "Ces animations ne font pas partie de celles proposées pour cette langue ; elles ont donc été retirées du "
     "programme :",
     "Queste animazioni non sono tra quelle proposte per questa lingua, quindi sono state tolte dal programma:",
     "Deze animaties horen niet bij de animaties die voor deze taal worden aangeboden, dus zijn ze uit het "
     "programma verwijderd:"),
    ("AnimationsHeldTwice",
     "These animations were in the program again further down; they came back once, as the later one:",
     "Ces animations figuraient une seconde fois plus bas dans le programme ; elles n'y reviennent qu'une fois, "
     "telles qu'elles étaient plus bas :",
     "Queste animazioni comparivano di nuovo più in basso nel programma; vi tornano una sola volta, come erano "
     "più in basso:",
     "Deze animaties stonden verderop nog een keer in het programma; ze komen er één keer terug, zoals ze "
     "verderop stonden:"),
    ("AnimationsOverLimit", "A program holds at most %1 animations, so these left it:",
     "Un programme contient au plus %1 animations ; celles-ci en ont donc été retirées :",
     "Un programma contiene al massimo %1 animazioni, quindi queste ne sono state tolte:",
     "Een programma bevat ten hoogste %1 animaties, dus deze zijn eruit verwijderd:"),
    # The temperature correction window: %3 (%4 when the settings' value is named) is the button's caption.
    ("CorrectionNotChosen", "No temperature correction is chosen. Choose a correction from %1 to %2, then press %3.",
     "Aucune correction de température n'est choisie. Choisissez une correction de %1 à %2, puis appuyez sur %3.",
     "Nessuna correzione della temperatura è stata scelta. Scegli una correzione da %1 a %2, poi premi %3.",
     "Er is geen temperatuurcorrectie gekozen. Kies een correctie van %1 tot %2 en druk dan op %3."),
    ("CorrectionNotChosenHeld",
     "No temperature correction is chosen (the settings hold %1). Choose a correction from %2 to %3, then press %4.",
     "Aucune correction de température n'est choisie (les réglages indiquent %1). Choisissez une correction de %2 "
     "à %3, puis appuyez sur %4.",
     "Nessuna correzione della temperatura è stata scelta (le impostazioni riportano %1). Scegli una correzione "
     "da %2 a %3, poi premi %4.",
     "Er is geen temperatuurcorrectie gekozen (de instellingen bevatten %1). Kies een correctie van %2 tot %3 en "
     "druk dan op %4."),
    ("MasterSerialNotSent",
     "The master cross's serial number \"%1\" cannot be sent: a serial number is %2 characters, none of them a "
     "control character or \"|\". Choose the crosses again.",
     "Le numéro de série « %1 » de la croix maître ne peut pas être envoyé : un numéro de série compte %2 "
     "caractères, dont aucun n'est un caractère de contrôle ni « | ». Choisissez à nouveau les croix.",
     "Il numero di serie \"%1\" della croce master non può essere inviato: un numero di serie ha %2 caratteri, "
     "nessuno dei quali è un carattere di controllo o \"|\". Scegli di nuovo le croci.",
     "Het serienummer \"%1\" van het masterkruis kan niet worden verzonden: een serienummer telt %2 tekens, geen "
     "daarvan een stuurteken of \"|\". Kies de kruisen opnieuw."),
    ("AddressNotSent",
     "Nothing was sent to \"%1\": a serial number is %2 characters, none of them a control character or \"|\". "
     "Choose the crosses again.",
     "Rien n'a été envoyé à « %1 » : un numéro de série compte %2 caractères, dont aucun n'est un caractère de "
     "contrôle ni « | ». Choisissez à nouveau les croix.",
     "Non è stato inviato nulla a \"%1\": un numero di serie ha %2 caratteri, nessuno dei quali è un carattere di "
     "controllo o \"|\". Scegli di nuovo le croci.",
     "Er is niets verzonden naar \"%1\": een serienummer telt %2 tekens, geen daarvan een stuurteken of \"|\". "
     "Kies de kruisen opnieuw."),
    # The save question: what would become of an entry ("3:Text: the characters ... would become "?"").
    ("CharactersBecomeMarks", "the characters %1 would become \"?\"", "les caractères %1 deviendraient « ? »",
     "i caratteri %1 diventerebbero \"?\"", "de tekens %1 zouden \"?\" worden"),
    ("NameWouldBeCut", "its name would be cut to %1 characters", "son nom serait tronqué à %1 caractères",
     "il suo nome verrebbe troncato a %1 caratteri", "de naam zou worden ingekort tot %1 tekens"),
    ("TextWouldBeCut", "its text would be cut to %1 characters", "son texte serait tronqué à %1 caractères",
     "il suo testo verrebbe troncato a %1 caratteri", "de tekst zou worden ingekort tot %1 tekens"),
    ("SaveAllTheSame", "Save the program all the same?", "Enregistrer quand même le programme ?",
     "Salvare comunque il programma?", "Het programma toch opslaan?"),
    ("Monday", "Monday", "lundi", "lunedì", "maandag"),
    ("Tuesday", "Tuesday", "mardi", "martedì", "dinsdag"),
    ("Wednesday", "Wednesday", "mercredi", "mercoledì", "woensdag"),
    ("Thursday", "Thursday", "jeudi", "giovedì", "donderdag"),
    ("Friday", "Friday", "vendredi", "venerdì", "vrijdag"),
    ("Saturday", "Saturday", "samedi", "sabato", "zaterdag"),
    ("Sunday", "Sunday", "dimanche", "domenica", "zondag"),
]

# --- List files ---------------------------------------------------------------------------------
# Show styles of time and temperature items (17) and text items (the first 4), in style order.
SHOW_STYLES = [
    ("STATIC", "STATIQUE", "STATICO", "STATISCH"),
    ("BLINKING", "CLIGNOTANT", "LAMPEGGIANTE", "KNIPPEREND"),
    ("SCROLL TO THE LEFT", "DÉFILEMENT VERS LA GAUCHE", "SCORRIMENTO A SINISTRA", "NAAR LINKS SCHUIVEN"),
    ("SCROLL TO THE RIGHT", "DÉFILEMENT VERS LA DROITE", "SCORRIMENTO A DESTRA", "NAAR RECHTS SCHUIVEN"),
    ("SCROLL DOWN", "DÉFILEMENT VERS LE BAS", "SCORRIMENTO VERSO IL BASSO", "NAAR BENEDEN SCHUIVEN"),
    ("SCROLL UP", "DÉFILEMENT VERS LE HAUT", "SCORRIMENTO VERSO L'ALTO", "NAAR BOVEN SCHUIVEN"),
    ("CLOSING TO THE MIDDLE", "FERMETURE VERS LE CENTRE", "CHIUSURA VERSO IL CENTRO", "SLUITEN NAAR HET MIDDEN"),
    ("OPENING FROM THE MIDDLE", "OUVERTURE DEPUIS LE CENTRE", "APERTURA DAL CENTRO", "OPENEN VANUIT HET MIDDEN"),
    ("DIAGONAL FROM THE TOP RIGHT", "DIAGONALE DEPUIS LE HAUT À DROITE", "DIAGONALE DALL'ALTO A DESTRA", "DIAGONAAL VAN RECHTSBOVEN"),
    ("DIAGONAL FROM THE BOTTOM RIGHT", "DIAGONALE DEPUIS LE BAS À DROITE", "DIAGONALE DAL BASSO A DESTRA", "DIAGONAAL VAN RECHTSONDER"),
    ("DIAGONAL FROM THE TOP LEFT", "DIAGONALE DEPUIS LE HAUT À GAUCHE", "DIAGONALE DALL'ALTO A SINISTRA", "DIAGONAAL VAN LINKSBOVEN"),
    ("DIAGONAL FROM THE BOTTOM LEFT", "DIAGONALE DEPUIS LE BAS À GAUCHE", "DIAGONALE DAL BASSO A SINISTRA", "DIAGONAAL VAN LINKSONDER"),
    ("CHARACTERS FALLING", "CARACTÈRES QUI TOMBENT", "CARATTERI CHE CADONO", "VALLENDE TEKENS"),
    ("CHARACTERS RISING", "CARACTÈRES QUI MONTENT", "CARATTERI CHE SALGONO", "STIJGENDE TEKENS"),
    ("CHARACTERS UNVEILED", "CARACTÈRES DÉVOILÉS", "CARATTERI SVELATI", "ONTHULDE TEKENS"),
    ("FADE IN AND OUT", "FONDU", "DISSOLVENZA", "IN- EN UITFADEN"),
    ("WIPE FROM THE RIGHT", "BALAYAGE DEPUIS LA DROITE", "TENDINA DA DESTRA", "VEGEN VANAF RECHTS"),
]
TEXT_STYLE_COUNT = 4

# The animations the sign offers: (number on the sign, parameter byte, names). The parameter is
# the number of frames the sign plays for the animation; the preview GIF shows a quarter of them.
# The last line is the slot that an animation upgrade fills (line 25): it is not offered until a
# package replaces it.
ANIMATIONS = [
    (1, 48, ("ROTATING STAR", "ÉTOILE TOURNANTE", "STELLA ROTANTE", "DRAAIENDE STER")),
    (2, 32, ("HEARTBEAT", "BATTEMENT DE CŒUR", "BATTITO DEL CUORE", "HARTSLAG")),
    (3, 48, ("GROWING CROSS", "CROIX QUI GRANDIT", "CROCE CHE CRESCE", "GROEIEND KRUIS")),
    (4, 48, ("SHRINKING CROSS", "CROIX QUI RÉTRÉCIT", "CROCE CHE SI RESTRINGE", "KRIMPEND KRUIS")),
    (5, 48, ("RAIN", "PLUIE", "PIOGGIA", "REGEN")),
    (6, 48, ("RISING BUBBLES", "BULLES MONTANTES", "BOLLE CHE SALGONO", "STIJGENDE BELLEN")),
    (7, 64, ("SPIRAL", "SPIRALE", "SPIRALE", "SPIRAAL")),
    (8, 32, ("CHECKERBOARD", "DAMIER", "SCACCHIERA", "DAMBORD")),
    (9, 64, ("RADAR SWEEP", "BALAYAGE RADAR", "SCANSIONE RADAR", "RADARSCAN")),
    (10, 64, ("SNAKE", "SERPENT", "SERPENTE", "SLANG")),
    (11, 48, ("TWINKLING STARS", "ÉTOILES SCINTILLANTES", "STELLE SCINTILLANTI", "FONKELENDE STERREN")),
    (12, 64, ("WAVE", "VAGUE", "ONDA", "GOLF")),
    (13, 32, ("HORIZONTAL STRIPES", "BANDES HORIZONTALES", "STRISCE ORIZZONTALI", "HORIZONTALE STREPEN")),
    (14, 32, ("VERTICAL STRIPES", "BANDES VERTICALES", "STRISCE VERTICALI", "VERTICALE STREPEN")),
    (15, 32, ("DIAGONAL STRIPES", "BANDES DIAGONALES", "STRISCE DIAGONALI", "DIAGONALE STREPEN")),
    (16, 48, ("RUNNING OUTLINE", "CONTOUR EN MOUVEMENT", "CONTORNO IN MOVIMENTO", "LOPENDE OMLIJNING")),
    (17, 48, ("FILL FROM THE BOTTOM", "REMPLISSAGE PAR LE BAS", "RIEMPIMENTO DAL BASSO", "VULLEN VAN ONDEREN")),
    (18, 48, ("FILL FROM THE TOP", "REMPLISSAGE PAR LE HAUT", "RIEMPIMENTO DALL'ALTO", "VULLEN VAN BOVEN")),
    (19, 32, ("FLASHING CROSS", "CROIX CLIGNOTANTE", "CROCE LAMPEGGIANTE", "KNIPPEREND KRUIS")),
    (20, 32, ("CONCENTRIC CROSSES", "CROIX CONCENTRIQUES", "CROCI CONCENTRICHE", "CONCENTRISCHE KRUISEN")),
    (21, 48, ("ARROWS", "FLÈCHES", "FRECCE", "PIJLEN")),
    (22, 64, ("BOUNCING BALL", "BALLE REBONDISSANTE", "PALLA CHE RIMBALZA", "STUITERENDE BAL")),
    (23, 64, ("FIREWORKS", "FEU D'ARTIFICE", "FUOCHI D'ARTIFICIO", "VUURWERK")),
    (24, 48, ("CURTAIN", "RIDEAU", "SIPARIO", "GORDIJN")),
]
UPGRADE_SLOT = (25, 48, ("ANIMATION 25", "ANIMATION 25", "ANIMAZIONE 25", "ANIMATIE 25"))
