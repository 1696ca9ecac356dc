#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

class QWidget;

/// Offers pictures from the web on the device's share sheet: downloaded in order, brought
/// down to what the sheet takes, and shown over the presenter.
class WXShareImages {
public:
    /// The activities the timeline variant leaves out, in the sheet's own names.
    static const QStringList& excludedActivities();

    /// The pictures at `images` on a sheet without the other networks' activities. `text` is
    /// not shared.
    static void shareImagesToWXSceneTimeline(QWidget* presenter, const QStringList& images,
                                             const QString& descript);
    /// The pictures at `images` on the full sheet.
    static void shareImagesToSystem(QWidget* presenter, const QStringList& images);

    /// The pictures each brought under 1280 ÷ √n pixels on their longer side, as PNG and back.
    static QList<QImage> preparedImages(const QList<QImage>& images);

private:
    static void share(QWidget* presenter, const QStringList& images, bool timeline);
};
