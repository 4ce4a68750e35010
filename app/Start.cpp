/*
 * Plays an animated picture in a fixed-size frameless window; the constructor creates the label
 * before it calls FormCreate, which hands the movie to that label.
 */
#include "Start.h"

#include "AppPaths.h"
#include "VclControls.h"
#include "WindowPlacement.h"

#include <QFileInfo>
#include <QMovie>

TfrmStart* frmStart = nullptr;

const char* const TfrmStart::PicturePath = "images\\Start.gif";

TfrmStart::TfrmStart(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStart"));
    setFixedSize(618, 206);
    img1 = new TImage(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(0, 0, 618, 206);
    img1->setScaledContents(true);
    WindowPlacement::Centre(this);
    FormCreate();
}

void TfrmStart::FormCreate() {
    const QString path = AppPaths::resolve(QLatin1String(PicturePath));
    if (!QFileInfo::exists(path)) return; // a missing picture leaves the window blank
    // The window is the movie's parent and frees it; the empty format leaves Qt to detect the
    // type.
    movie_ = new QMovie(path, QByteArray(), this);
    img1->setMovie(movie_);
    movie_->start();
}
