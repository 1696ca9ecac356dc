#include "web/PageFullScreen.h"

#include "base/Settings.h"
#include "platform/WebView.h"
#include "ui/PhoneWindow.h"

#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace page_full_screen {

namespace {

// The black stage over the whole window that holds one web view while its page is full
// screen. The view's screen may lay its windows out meanwhile (a turn does): the view keeps
// filling the stage, and its screen places it again once it is back.
class Stage : public QWidget {
public:
    Stage(QWidget* view, std::function<void()> placeAgain)
        : m_view(view), m_home(view->parentWidget()), m_placeAgain(std::move(placeAgain)) {
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        if (m_home) {
            const QObjectList siblings = m_home->children();
            for (qsizetype i = siblings.indexOf(view) + 1; i < siblings.size(); ++i)
                if (auto* widget = qobject_cast<QWidget*>(siblings.at(i))) {
                    m_above = widget;
                    break;
                }
        }
        // A view that goes while full screen takes its stage with it.
        connect(view, &QObject::destroyed, this, &QObject::deleteLater);
    }

    void take() {
        m_view->setParent(this);
        m_view->setGeometry(rect());
        m_view->show();
        m_view->installEventFilter(this);
    }

    void giveBack() {
        if (m_view) {
            m_view->removeEventFilter(this);
            m_view->setParent(m_home);
            if (m_above && m_above->parentWidget() == m_home) m_view->stackUnder(m_above);
            m_view->show();
            if (m_placeAgain) m_placeAgain();
        }
        deleteLater();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_view) m_view->setGeometry(rect());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (placed && watched == m_view && m_view->geometry() != rect())
            m_view->setGeometry(rect());
        return false;
    }

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_above;
    std::function<void()> m_placeAgain;
};

} // namespace

void attach(platform::WebView* webView, const std::function<void()>& placeAgain) {
    // The shell's own player takes the pages' videos: their players offer no full screen.
    if (settings::isOn(QStringLiteral("interceptVideo"))) return;
    QPointer<platform::WebView> view(webView);
    auto stage = std::make_shared<QPointer<Stage>>();
    webView->setFullScreenDecider([view, stage, placeAgain](bool on) {
        if (!on) {
            if (*stage) (*stage)->giveBack();
            return true;
        }
        if (*stage) return true;
        ui::PhoneWindow* window = ui::PhoneWindow::current();
        QWidget* widget = view ? view->widget() : nullptr;
        if (!window || !widget) return false;
        auto* shown = new Stage(widget, placeAgain);
        window->addOverlay(shown);
        shown->take();
        *stage = shown;
        return true;
    });
}

} // namespace page_full_screen
