// TNextGrid: the list grid of the registration, selection and upgrade windows (a QTableWidget
// with typed columns), saved and loaded in its text file format (TextGridFormat.h).
#pragma once

#include "TextGridFormat.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <vector>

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
                        QChar lineBreak = TextGridFormat::DefaultLineBreakSubstitute,
                        QString* error = nullptr) const;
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
