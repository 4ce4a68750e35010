// TFLCrossImage: GIF animation previews on QMovie.
#include "uFLCrossImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMovie>

#include <algorithm>

int GifSpeedPercent(int speedCode) {
    switch (speedCode) {
    case 1:
        return 305;
    case 2:
        return 203;
    case 3:
        return 153;
    case 5:
        return 101;
    case 7:
        return 70;
    default:
        return 100; // no caller passes another code; play at the file's own pace
    }
}

QString GifFileName(const QString& fileName) {
    QString name = fileName;
    if (name.contains(QStringLiteral("swf"), Qt::CaseSensitive)) {
        name.replace(QStringLiteral("swf"), QStringLiteral("gif"), Qt::CaseSensitive);
    }
    return name;
}

TFLCrossImage::TFLCrossImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

TFLCrossImage::~TFLCrossImage() {
    ClearPicture();
}

void TFLCrossImage::ClearPicture() {
    QMovie* old = movie_;
    movie_ = nullptr;
    clear();
    if (old) {
        old->stop();
        old->deleteLater();
    }
}

void TFLCrossImage::PlayGif(const QString& FileName, int Speed) {
    const QString name = GifFileName(FileName);
    const QFileInfo info(name); // exists() follows symbolic links
    if (!info.exists() || !info.isFile()) {
        ClearPicture();
        return;
    }
    // The picture kind follows the extension. A file that cannot be decoded as one is treated
    // like a missing one: the control is cleared, with no message in the user's way.
    const QByteArray format = info.suffix().toLower().toLatin1();
    {
        QImageReader probe(name, format);
        probe.setDecideFormatFromContent(false);
        if (!probe.canRead() || probe.read().isNull()) {
            ClearPicture();
            return;
        }
    }
    ClearPicture();
    movie_ = new QMovie(name, format, this);
    if (!movie_->isValid()) {
        ClearPicture();
        return;
    }
    movie_->setCacheMode(QMovie::CacheNone);
    // QMovie follows the file's own loop count; only the speed is ours.
    movie_->setSpeed(std::clamp(GifSpeedPercent(Speed), 0, 1000));
    connect(movie_, &QMovie::error, this, [this](QImageReader::ImageReaderError) {
        // Broken data further into the file: stop and show nothing rather than a half frame.
        ClearPicture();
    });
    setMovie(movie_);
    movie_->start();
    if (isHidden()) setVisible(true);
}
