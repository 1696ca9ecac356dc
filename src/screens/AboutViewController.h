#pragma once

#include "ui/Screen.h"

class QLabel;
class QPushButton;

/// The about screen: the app's name and version, its icon and the build text, under a bar
/// coloured like the page screens' bar. Its back button pops it.
class AboutViewController : public ui::Screen {
    Q_OBJECT
public:
    explicit AboutViewController(QWidget* parent = nullptr);

    // Null until the view has loaded.
    QWidget* navView() const { return m_navView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* backBtn() const { return m_backBtn; }
    QLabel* appNameLabel() const { return m_appNameLabel; }
    QLabel* appIcon() const { return m_appIcon; }
    QLabel* buildLabel() const { return m_buildLabel; }

    /// The bar's height and the back button's inset, as the orientation last set them.
    int navBarH = 64;
    int leftBtnL = 0;

    /// Pops the screen.
    void back();
    /// Fits the bar to the interface's orientation.
    void statusBarOrientationChange();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* m_navView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_backBtn = nullptr;
    QLabel* m_appNameLabel = nullptr;
    QLabel* m_appIcon = nullptr;
    QLabel* m_buildLabel = nullptr;
};
