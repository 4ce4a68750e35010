// Qt's own texts (the standard buttons of message boxes, the file dialogs) in the language the
// user chose: the platform's translation catalogue of that language, swapped at every change.
#pragma once

#include <QString>

namespace QtTranslations {

// The catalogue suffix of a language folder name ("fr" for FRANCAIS, "it" for ITALIANO, "nl" for
// NEDERLANDS, letter case ignored); empty for ENGLISH and for any other name, which keep Qt's
// built-in English.
QString LocaleFor(const QString& Lang);

// Where the platform's catalogues lie (Qt's translations folder).
QString CatalogueFolder();

// Replaces the catalogue installed by the previous call with the one of Lang; a language without
// one leaves Qt's texts in English. Returns false with the reason in *error when the language has
// a catalogue that could not be loaded (Qt's texts are then English).
bool Apply(const QString& Lang, QString* error = nullptr);

} // namespace QtTranslations
