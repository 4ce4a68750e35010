// The language window: lists the language folders and stores and applies the chosen one.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

class TfrmLanguageWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmLanguageWnd(QWidget* parent = nullptr);
    ~TfrmLanguageWnd() override;

    QComboBox* languagecombobox = nullptr;
    QPushButton* Button1 = nullptr;

    void FormShow();
    void Button1Click();

    // Applies the stored language to every window (the main window's SetLanguage).
    std::function<void()> ApplyLanguage;
    // Tells the user about a failure (by default a message box).
    std::function<void(const QString&)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void updateOk();
};

extern TfrmLanguageWnd* frmLanguageWnd;
