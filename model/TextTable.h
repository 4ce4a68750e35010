// A table of texts that the program says in English until a language file gives its own: one
// section of language\<LANG>\<LANG>.ini, one key a text, read with the windows' texts. FileTexts
// and NoticeTexts are the tables; the language loader fills every one of them.
#pragma once

#include <QString>

#include <vector>

class TextTable {
  public:
    struct Entry {
        const char* key;
        const char* english;
    };

    TextTable(const char* section, std::vector<Entry> entries);

    const char* Section() const { return section_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const char* KeyName(int index) const { return entries_[static_cast<std::size_t>(index)].key; }
    QString English(int index) const;

    // The text in the language last read.
    QString Text(int index) const { return current_[static_cast<std::size_t>(index)]; }
    void SetText(int index, const QString& text) { current_[static_cast<std::size_t>(index)] = text; }

    // Back to English (the end of a run, tests).
    void Reset();

  private:
    const char* section_;
    std::vector<Entry> entries_;
    std::vector<QString> current_;
};

namespace TextTables {

// Every table the language files fill.
std::vector<TextTable*> All();

// Every table back to English.
void ResetAll();

} // namespace TextTables
