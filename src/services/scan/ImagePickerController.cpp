#include "services/scan/ImagePickerController.h"

#include "base/Journal.h"
#include "platform/Album.h"
#include "platform/Platform.h"

#include "ui/PickerBar.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

constexpr int kThumb = 90;

/// Reads a picture on the thread pool and hands it to `done` on the main thread while
/// `context` lives; `size` scales it down to cover that square.
void readPicture(const QString& file, int size, QObject* context,
                 std::function<void(const QImage&)> done) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([file, size, guard, done = std::move(done)] {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        if (size > 0 && reader.size().isValid())
            reader.setScaledSize(reader.size().scaled(size, size, Qt::KeepAspectRatioByExpanding));
        const QImage image = reader.read();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, image, done] {
                if (guard) done(image);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

ImagePickerController::ImagePickerController(QWidget* parent) : ui::Screen(parent) {
    setTitle(QStringLiteral("照片"));
    ui::paintPickerBackground(this);
}

void ImagePickerController::viewDidLoad() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPushButton* cancel = ui::addPickerBar(this, layout, title());

    m_grid = new QListWidget(this);
    m_grid->setObjectName(QStringLiteral("photoGrid"));
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(kThumb, kThumb));
    m_grid->setGridSize(QSize(kThumb + 4, kThumb + 4));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    layout->addWidget(m_grid, 1);

    connect(m_grid, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_grid->row(item)); });
    connect(cancel, &QPushButton::clicked, this, [this] { choose(-1); });

    journal::call(QStringLiteral("imagePicker"));
    if (platform::Album* album = platform::Platform::current().album) {
        QPointer<ImagePickerController> self(this);
        album->imageFiles([self](const QStringList& files) {
            if (self) self->fill(files);
        });
    }
}

void ImagePickerController::fill(const QStringList& files) {
    m_files = files;
    for (qsizetype row = 0; row < files.size(); ++row) {
        auto* item = new QListWidgetItem(m_grid);
        item->setSizeHint(QSize(kThumb, kThumb));
        QPointer<QListWidget> grid(m_grid);
        readPicture(files.at(row), kThumb, this, [grid, row](const QImage& thumb) {
            if (!grid || thumb.isNull()) return;
            if (QListWidgetItem* shown = grid->item(int(row)))
                shown->setIcon(QIcon(QPixmap::fromImage(thumb)));
        });
    }
}

void ImagePickerController::choose(int row) {
    if (m_answered) return;
    m_answered = true;
    if (row < 0 || row >= m_files.size()) {
        Q_EMIT cancelled();
        return;
    }
    QPointer<ImagePickerController> self(this);
    readPicture(m_files.at(row), 0, this, [self](const QImage& image) {
        if (self) Q_EMIT self->picked(image);
    });
}
