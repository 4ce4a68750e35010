// TFLCrossImage: plays an animation preview. Callers name the preview with the extension "swf";
// the GIF picture of the same name with "gif" in its place is what is played.
#pragma once

#include <QLabel>
#include <QString>

class QMovie;

// Animation speed in percent for a speed code (100 = the file's own frame delays).
int GifSpeedPercent(int speedCode);
// The preview's file name: every "swf" (case-sensitive) becomes "gif".
QString GifFileName(const QString& fileName);

class TFLCrossImage : public QLabel {
    Q_OBJECT
  public:
    explicit TFLCrossImage(QWidget* parent = nullptr);
    ~TFLCrossImage() override;

    // Loads the picture of FileName (".swf" names mean their ".gif") and plays it at the speed of
    // the speed code Speed, looping as the file says. A missing or unreadable file clears it.
    void PlayGif(const QString& FileName, int Speed);

    // The running picture, or null when the control shows nothing.
    QMovie* Movie() const { return movie_; }

  private:
    void ClearPicture();

    QMovie* movie_ = nullptr;
};
