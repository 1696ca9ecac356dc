#pragma once

#include "ui/Screen.h"

#include <QImage>
#include <QStringList>

class QListWidget;

/// The device's photo picker over the album: the album's pictures as a grid of thumbnails and
/// a "取消" button. It reports one choice, the picture as stored or none, and leaves taking
/// it away to whoever presented it.
class ImagePickerController : public ui::Screen {
    Q_OBJECT
public:
    explicit ImagePickerController(QWidget* parent = nullptr);

    /// The grid, for tests and the person using it; filled once the album has answered.
    QListWidget* grid() const { return m_grid; }

Q_SIGNALS:
    void picked(const QImage& image);
    void cancelled();

protected:
    void viewDidLoad() override;

private:
    void fill(const QStringList& files);
    void choose(int row);

    QListWidget* m_grid = nullptr;
    QStringList m_files;
    /// One choice, however quickly the person taps again.
    bool m_answered = false;
};
