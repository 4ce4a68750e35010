// TNextGrid: the list grid of the registration, selection and upgrade windows (a QTableWidget
// with typed columns), and its text file format: UTF-16LE with byte-order mark, one CR LF line per
// row, fields separated by "," (quoted when they hold the separator or a double quote), a carriage
// return inside a cell written as "|".
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <vector>

// The pure codec of the grid's text files; the grid converts its cells to and from these rows.
namespace TextGridFormat {

inline constexpr QChar DefaultSeparator = u',';
inline constexpr QChar DefaultLineBreakSubstitute = u'|';

// One field as written: CR becomes the substitute, LF is left out, and a field holding the
// separator or a double quote goes between double quotes with its double quotes doubled.
QString EncodeField(const QString& text, QChar separator = DefaultSeparator,
                    QChar lineBreak = DefaultLineBreakSubstitute);

// The whole file: byte-order mark FF FE, then every row's fields joined by the separator, each
// row ending with CR LF. No rows give the two mark bytes alone.
QByteArray Encode(const QList<QStringList>& rows, QChar separator = DefaultSeparator,
                  QChar lineBreak = DefaultLineBreakSubstitute);

// Reads a file's bytes: FF FE is UTF-16LE, FE FF UTF-16BE, anything else 8-bit text (Latin-1).
// Fields end at the separator outside double quotes and at LF; a double quote opens or closes
// quoting, and "" inside quoting stands for one; the substitute inside a field becomes CR LF; CR
// is ignored. A last field without LF is still a field. The first skipLines lines are dropped.
// With maxRows >= 0 the reading stops after maxRows + 1 rows.
QList<QStringList> Decode(const QByteArray& bytes, QChar separator = DefaultSeparator,
                          QChar lineBreak = DefaultLineBreakSubstitute, int skipLines = 0, int maxRows = -1);

// Bounds that no real list reaches (a registration list of 10000 crosses is some 460 KB); a
// damaged file beyond them would fill the memory with empty rows, so it is refused whole.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;
inline constexpr int MaxRows = 10000;

// The one reader of the list files (registration, selection): the file's rows as Decode gives
// them. False, *rows untouched, with a message naming the file in *error when it is missing,
// cannot be read, or lies beyond the bounds above.
bool ReadFile(const QString& fileName, QList<QStringList>* rows, QString* error = nullptr,
              QChar separator = DefaultSeparator, QChar lineBreak = DefaultLineBreakSubstitute, int skipLines = 0);

} // namespace TextGridFormat

class TNextGrid : public QTableWidget {
    Q_OBJECT
  public:
    // What a column holds and how its cells read and write as text.
    enum class ColumnKind {
        Increment, // the row number from 1; writing it does nothing
        Text,      // any text
        Number,    // a number kept as text
        Progress,  // a whole number, 0 in a new row, shown and saved as its text
        Image,     // a picture index into the column's icon list; its text is the index
        CheckBox,  // checked or not; text "True"/"False", read as checked from "1" or "true"
    };

    explicit TNextGrid(QWidget* parent = nullptr);

    // --- columns ---
    // Appends a column and returns its index.
    int AddColumn(ColumnKind kind, const QString& header = QString(), int width = 64, bool visible = true);
    ColumnKind Kind(int col) const { return kinds_.at(static_cast<std::size_t>(col)); }
    int ColumnCount() const { return columnCount(); }
    // The pictures an image column shows, by index.
    void SetColumnImages(int col, const QList<QIcon>& images);

    // --- rows ---
    int RowCount() const { return rowCount(); }
    // Appends one row with every cell at its default (empty, 0, unchecked); returns its index.
    int AddRow();
    void DeleteRow(int row);
    void ClearRows();
    // The selected row, -1 when none; selecting also scrolls the row into view.
    int SelectedRow() const;
    void SetSelectedRow(int row);

    // --- cells (addressed column first, then row) ---
    QString CellAsString(int col, int row) const;
    void SetCellAsString(int col, int row, const QString& text);
    int CellAsInteger(int col, int row) const;
    void SetCellAsInteger(int col, int row, int value);
    bool CellAsBoolean(int col, int row) const;
    void SetCellAsBoolean(int col, int row, bool value);
    // A number as the user writes it (the locale's decimal separator, or a point); 0 when none.
    double CellAsFloat(int col, int row) const;

    // --- search ---
    // The first row from `from` whose cell text in col equals text, or, with prefix, begins with
    // it; -1 when none.
    int FindText(int col, const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive,
                 bool prefix = false, int from = 0) const;

    // --- updates ---
    // Repainting stops between BeginUpdate and EndUpdate; the calls nest.
    void BeginUpdate();
    void EndUpdate();

    // --- text files ---
    // Every row's cell texts, hidden columns included.
    QList<QStringList> Rows() const;
    // Replaces all rows: field n of a row goes to column n; fields past the last column are dropped.
    void SetRows(const QList<QStringList>& rows);
    // Writes Rows() in the text format, replacing the file only once the new one is completely on
    // the disk. False, the old file as it was, with a message naming the file in *error when it
    // cannot be written.
    bool SaveToTextFile(const QString& fileName, QChar separator = TextGridFormat::DefaultSeparator,
                        QChar lineBreak = TextGridFormat::DefaultLineBreakSubstitute, QString* error = nullptr) const;
    bool SaveToTextFile(const QString& fileName, QString* error) const {
        return SaveToTextFile(fileName, TextGridFormat::DefaultSeparator,
                              TextGridFormat::DefaultLineBreakSubstitute, error);
    }
    // Reads the file (TextGridFormat::ReadFile) and replaces the rows with its lines. False, rows
    // untouched, with the message in *error when it is refused.
    bool LoadFromTextFile(const QString& fileName, QChar separator = TextGridFormat::DefaultSeparator,
                          QChar lineBreak = TextGridFormat::DefaultLineBreakSubstitute, int skipLines = 0,
                          QString* error = nullptr);
    bool LoadFromTextFile(const QString& fileName, QString* error) {
        return LoadFromTextFile(fileName, TextGridFormat::DefaultSeparator,
                                TextGridFormat::DefaultLineBreakSubstitute, 0, error);
    }

  signals:
    // The user toggled a check box (not raised by the setters).
    void Change(int col, int row);
    // The user clicked a cell.
    void CellClick(int col, int row);

  private:
    QTableWidgetItem* itemAt(int col, int row) const;
    QTableWidgetItem* makeItem(int col) const;
    void applyImage(QTableWidgetItem* item, int col, int index) const;
    void renumber(int fromRow);

    std::vector<ColumnKind> kinds_;
    std::vector<QList<QIcon>> images_;
    int updating_ = 0;     // BeginUpdate depth
    int settingCells_ = 0; // >0 while the grid itself writes cells: no Change
};
