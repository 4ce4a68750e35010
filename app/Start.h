// The start window: a borderless animated picture shown while the program starts.
#pragma once

#include <QWidget>

class QMovie;
class TImage;

class TfrmStart : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmStart(QWidget* parent = nullptr);

    TImage* img1 = nullptr;

    // Starts the picture's animation.
    void FormCreate();

    // The animated picture, relative to the program folder.
    static const char* const PicturePath;

  private:
    QMovie* movie_ = nullptr;
};

extern TfrmStart* frmStart;
