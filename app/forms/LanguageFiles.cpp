/*
 * Replaces the texts of a window or frame, and the shared message texts, with those of a
 * language's ini file, and loads the animation list. TranslateWindow and TranslateFrame take the
 * parsed file from languageFile(), which caches it, then run TranslateComponents and
 * ReadMessageTexts on it. TranslateComponents walks the owner's object tree and hands named
 * objects to translateComponent, which builds their keys from the two object names. Reads pass the
 * present text as the default, so a load builds on what the previous one left.
 */
#include "LanguageFiles.h"
#include "TextTable.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace Language {

namespace {

const QString kVcl = QStringLiteral("VCL");

// The text on screen is the fallback: after a change of language, a key absent from the new file
// leaves the text of the language loaded before, not the design-time one.
QString readVcl(const IniFile& ini, const QString& key, const QString& current) {
    return ini.readString(kVcl, key, current);
}

// A QLabel that shows a picture or the simulated cross is no label to translate: writing its
// text would throw its picture away.
bool isTextLabel(const QObject* obj) {
    const auto* label = qobject_cast<const QLabel*>(obj);
    if (!label || qobject_cast<const TImage*>(obj)) return false;
    if (obj->inherits("TCrossLed") || obj->inherits("TFLCrossImage")) return false;
    return label->movie() == nullptr && label->pixmap().isNull();
}

bool isListControl(const QObject* obj) {
    return qobject_cast<const QListWidget*>(obj) || qobject_cast<const QComboBox*>(obj) ||
           qobject_cast<const TRadioGroup*>(obj);
}

// Controls whose insides are their own business.
bool isComposite(const QObject* obj) {
    // walk() still visits such a control itself; it just does not go down into its children, such
    // as the line edit inside a spin box.
    return qobject_cast<const QAbstractItemView*>(obj) || qobject_cast<const QComboBox*>(obj) ||
           qobject_cast<const RadioGroupBase*>(obj) || qobject_cast<const TLabeledEdit*>(obj) ||
           qobject_cast<const QAbstractSpinBox*>(obj);
}

// Another owner: a separate window (popup menus excepted) or an item frame.
bool isOtherOwner(const QObject* obj) {
    if (qobject_cast<const TFrame*>(obj)) return true;
    // A QMenu is a popup and so counts as a window; without the exception its title and the named
    // actions below it would be skipped.
    const auto* w = qobject_cast<const QWidget*>(obj);
    return w && w->isWindow() && !qobject_cast<const QMenu*>(w);
}

void translateListEntries(const IniFile& ini, const QString& prefix, QObject* obj) {
    // No dot stands before "Items": entry 0 of List1 on Form1 has the key Form1.List1Items.0,
    // while its caption key would be Form1.List1.Caption.
    const QString base = prefix + QStringLiteral("Items.");
    if (auto* list = qobject_cast<QListWidget*>(obj)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QString value = readVcl(ini, base + QString::number(i), item->text());
            if (value != item->text()) item->setText(value); // keeps check state and data
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(obj)) {
        for (int i = 0; i < combo->count(); ++i) {
            const QString value = readVcl(ini, base + QString::number(i), combo->itemText(i));
            if (value != combo->itemText(i)) combo->setItemText(i, value);
        }
        // Must follow the loop: the entries are translated by now, so the fallback is the new text
        // of the chosen entry, and setCurrentText below searches the new texts rather than the old
        // ones.
        const QString value = readVcl(ini, prefix + QStringLiteral(".Caption"), combo->currentText());
        if (value != combo->currentText()) {
            if (combo->isEditable())
                combo->setEditText(value);
            else
                combo->setCurrentText(value); // chooses the entry of that text, if there is one
        }
    } else if (auto* group = qobject_cast<TRadioGroup*>(obj)) {
        for (int i = 0; i < group->count(); ++i)
            group->setItemText(i, readVcl(ini, base + QString::number(i), group->itemText(i)));
        group->setTitle(readVcl(ini, prefix + QStringLiteral(".Caption"), group->title()));
    }
}

void translateComponent(const IniFile& ini, const QString& owner, QObject* obj, Loader loader) {
    // Kinds 2, 3, 4 and 12 are guarded by this flag; the frame loader passes over them.
    const bool window = loader == Loader::Window;
    const QString prefix = owner + QLatin1Char('.') + obj->objectName();
    const QString caption = prefix + QStringLiteral(".Caption");
    const QString hint = prefix + QStringLiteral(".Hint");

    if (isTextLabel(obj)) { // 1
        // isTextLabel has already established that obj is a QLabel, so the cast needs no null
        // check.
        auto* label = static_cast<QLabel*>(obj);
        const QString value = readVcl(ini, caption, label->text());
        if (value != label->text()) label->setText(value);
    }
    if (window) {
        // The QPushButton branch below reads the same key again for a bitmap button, with the text
        // set here as its fallback, so the result does not change. In a frame that later branch
        // alone serves these buttons.
        if (auto* b = qobject_cast<TBitBtn*>(obj)) b->setText(readVcl(ini, caption, b->text()));        // 2
        if (auto* t = qobject_cast<QToolButton*>(obj)) t->setToolTip(readVcl(ini, hint, t->toolTip())); // 3
        if (auto* g = qobject_cast<TcxRadioGroup*>(obj)) {                                              // 4
            // Two entries at most are read, fewer if the group is smaller; a third would keep its
            // present text.
            for (int i = 0; i < 2 && i < g->count(); ++i)
                g->setItemText(i,
                               readVcl(ini, prefix + QStringLiteral(".Properties.Items[%1].Caption").arg(i),
                                       g->itemText(i)));
        }
    }
    if (auto* p = qobject_cast<TPanel*>(obj)) p->setCaption(readVcl(ini, caption, p->caption())); // 5
    if (auto* c = qobject_cast<QCheckBox*>(obj)) c->setText(readVcl(ini, caption, c->text()));    // 6
    if (auto* b = qobject_cast<QPushButton*>(obj)) {                                              // 7, 8
        b->setText(readVcl(ini, caption, b->text()));
        b->setToolTip(readVcl(ini, hint, b->toolTip()));
    }
    if (auto* a = qobject_cast<QAction*>(obj); a && !qobject_cast<TAction*>(obj)) // 9
        a->setText(readVcl(ini, caption, a->text()));
    if (auto* m = qobject_cast<QMenu*>(obj)) m->setTitle(readVcl(ini, caption, m->title()));
    // The title of a TRadioGroup is read together with its entries in translateListEntries.
    if (auto* g = qobject_cast<QGroupBox*>(obj);
        g && !qobject_cast<RadioGroupBase*>(obj) && !qobject_cast<TcxGroupBox*>(obj)) // 10
        g->setTitle(readVcl(ini, caption, g->title()));
    if (auto* r = qobject_cast<QRadioButton*>(obj)) r->setText(readVcl(ini, caption, r->text())); // 11
    if (window) {
        if (auto* e = qobject_cast<TLabeledEdit*>(obj)) // 12
            e->EditLabel()->setText(
                readVcl(ini, prefix + QStringLiteral(".EditLabel.Caption"), e->EditLabel()->text()));
    }
    if (isListControl(obj)) translateListEntries(ini, prefix, obj); // 13
}

// Goes depth first, parent before children. Unnamed objects, and those with Qt's internal "qt_"
// names, are not visited but are still descended into, so a named control inside an unnamed
// container is found. The loop runs over the live child list, so visit must not add or remove
// children of parent.
void walk(QObject* parent, const std::function<void(QObject*)>& visit) {
    for (QObject* child : parent->children()) {
        if (isOtherOwner(child)) continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) visit(child);
        if (!isComposite(child)) walk(child, visit);
    }
}

} // namespace

QString LanguageFilePath(const QString& Lang) {
    return AppPaths::resolve(QStringLiteral("language\\") + Lang + QLatin1Char('\\') + Lang +
                             QStringLiteral(".ini"));
}

QString LanguageListPath(const QString& Lang, const QString& fileName) {
    const QString relative = QStringLiteral("language\\") + Lang + QLatin1Char('\\') + fileName;
    // Upgrades rewrite the animation list, so it is one of the user's files.
    if (fileName.compare(QLatin1String("Animation.txt"), Qt::CaseInsensitive) == 0)
        return AppPaths::resolveUser(relative);
    return AppPaths::resolve(relative);
}

void TranslateComponents(const IniFile& ini, QWidget* owner, Loader loader) {
    // Works on a copy of the owner's palette, so the other colour roles stay as they are.
    QPalette pal = owner->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    owner->setPalette(pal);
    // A child widget such as a frame does not paint its Window colour by itself; without this the
    // white would not show there.
    owner->setAutoFillBackground(true);

    // The owner's object name is the first part of its keys, so renaming the object in code cuts
    // it off from its texts in the file.
    const QString name = owner->objectName();
    owner->setWindowTitle(readVcl(ini, name + QStringLiteral(".Caption"), owner->windowTitle()));
    walk(owner, [&](QObject* obj) { translateComponent(ini, name, obj, loader); });
}

// Writes through the Text pointers of MessageTexts into variables the whole program shares, so the
// latest loader to run decides what they hold.
void ReadMessageTexts(const IniFile& ini, Loader loader) {
    const QString message = QStringLiteral("Message");
    for (const TMessageText& m : MessageTexts) {
        const QString key = QLatin1String(m.Key);
        if (loader == Loader::Frame) {
            // Relies on the order of MessageTexts: an entry placed after MasterBusy is not read by
            // frames, and moving MasterBusy changes which ones are.
            if (key == QLatin1String("MasterBusy")) break; // the frames read the first fourteen only
            if (key == QLatin1String("AskTimeClose")) {
                *m.Text = ini.readString(QStringLiteral("NewMessage"), key, *m.Text);
                // Skips the general read below, which would replace this text with the one from
                // "Message".
                continue;
            }
        }
        *m.Text = ini.readString(message, key, *m.Text);
    }
    // The words of the file errors and the notices, which the windows and the layers below report.
    if (loader == Loader::Window) {
        // Each table names its own section and keys, so a table added to TextTables::All() is
        // translated without a change here.
        for (TextTable* table : TextTables::All()) {
            const QString section = QLatin1String(table->Section());
            for (int i = 0; i < table->Count(); ++i)
                table->SetText(i, ini.readString(section, QLatin1String(table->KeyName(i)), table->Text(i)));
        }
    }
}

namespace {

int parses = 0;

// The language file, parsed once: the thirteen windows and every item frame shown read the same
// file, which is read again only when another one is asked for or it changed on disk.
const IniFile& languageFile(const QString& Lang) {
    struct Read {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::unique_ptr<IniFile> ini;
    };
    static Read last;
    const QString path = LanguageFilePath(Lang);
    const QFileInfo info(path);
    // A missing file is recorded as a null time and size -1. These match on the next call, so the
    // absence is cached too, until the file appears.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    // Size is compared as well as time, which catches an edit that left the time stamp unchanged
    // but altered the length.
    if (!last.ini || last.path != path || last.modified != modified || last.size != size) {
        // Destroys the IniFile held before, and with it the target of references returned earlier.
        last.ini = std::make_unique<IniFile>(path);
        last.path = path;
        last.modified = modified;
        last.size = size;
        ++parses;
    }
    return *last.ini;
}

} // namespace

int LanguageFileParses() {
    return parses;
}

void TranslateWindow(const QString& Lang, QWidget* form) {
    const IniFile& ini = languageFile(Lang);
    TranslateComponents(ini, form, Loader::Window);
    ReadMessageTexts(ini, Loader::Window);
}

void TranslateFrame(const QString& Lang, QWidget* frame) {
    const IniFile& ini = languageFile(Lang);
    TranslateComponents(ini, frame, Loader::Frame);
    ReadMessageTexts(ini, Loader::Frame);
}

// --- list files ---

namespace {
bool readAnimationFile(const QString& Lang, QStringList* lines, AnimationList* out, QString* error) {
    const QString path = LanguageListPath(Lang, QStringLiteral("Animation.txt"));
    QStringList read;
    if (!LoadListFile(path, &read, error)) return false;
    // Handed over before parsing, so the caller has the lines even when one of them turns out bad.
    if (lines) *lines = read;
    int badLine = 0;
    QString why;
    if (!ParseAnimationList(read, out, &badLine, &why)) {
        if (error)
            *error =
                QStringLiteral("%1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(badLine).arg(why);
        return false;
    }
    return true;
}
} // namespace

bool ReadAnimationList(const QString& Lang, AnimationList* out, QString* error) {
    return readAnimationFile(Lang, nullptr, out, error);
}

bool LoadAnimationTables(const QString& Lang, QStringList* lines, QString* error) {
    // Parsing fills a local list, so a bad line leaves both shared tables as they were; they are
    // replaced together after success.
    AnimationList list;
    if (!readAnimationFile(Lang, lines, &list, error)) return false;
    AnimNumbers = std::move(list.numbers);
    AnimParams = std::move(list.params);
    return true;
}

} // namespace Language
