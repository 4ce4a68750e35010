/*
 * Keeps fixed English entries beside a list of current texts; construction and Reset both fill
 * that list from the entries, so the two have equal length and one index serves both.
 */
#include "TextTable.h"

#include "FileTexts.h"
#include "NoticeTexts.h"

TextTable::TextTable(const char* section, std::vector<Entry> entries)
    : section_(section), entries_(std::move(entries)) {
    Reset();
}

QString TextTable::English(int index) const {
    return QString::fromUtf8(entries_[static_cast<std::size_t>(index)].english);
}

void TextTable::Reset() {
    current_.clear();
    for (int i = 0; i < Count(); ++i)
        current_.push_back(English(i));
}

namespace TextTables {

std::vector<TextTable*> All() {
    return {&FileTexts::Table(), &NoticeTexts::Table()};
}

void ResetAll() {
    for (TextTable* table : All())
        table->Reset();
}

} // namespace TextTables
