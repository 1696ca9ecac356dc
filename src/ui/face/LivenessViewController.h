#pragma once

#include "ui/face/FaceBaseViewController.h"

/// Asks for head and face actions and reports ("0", "检测成功") when they were done, or
/// ("-1", "检测超时") when the kit gave up.
class LivenessViewController : public FaceBaseViewController {
    Q_OBJECT
public:
    using Result = std::function<void(const QString& code, const QString& message)>;

    explicit LivenessViewController(QWidget* parent = nullptr);

    /// The actions (codes 0 to 6), whether in order, and how many; handed to the kit at once.
    void livenesswithList(const QList<int>& list, bool order, int numberOfLiveness);
    void setMysecondblock(Result block) { m_mysecondblock = std::move(block); }

    /// `warningStatus`, then the circle.
    void warningStatus(int style, const QString& warning, bool conditionMeet);
    using FaceBaseViewController::warningStatus;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void onAppWillResignAction() override;
    void onAppBecomeActive() override;
    void faceProcesss(const QImage& frame) override;

private:
    void handleStatus(const platform::FaceImages& images, int status, const QImage& frame);
    void passed(const platform::FaceImages& images, const QImage& frame);
    void timedOut();

    QList<int> m_livenessArray;
    bool m_order = false;
    int m_numberOfLiveness = 0;
    Result m_mysecondblock;
};
