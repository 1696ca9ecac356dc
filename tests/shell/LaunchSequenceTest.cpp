// The launch screen's state machine on a clock the test advances: what leaves the screen,
// when, and how often the page screens hear that the launch screen has gone.

#include "shell/launch/LaunchSequence.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace launch;

namespace {

// Nothing here waits in real time. A step runs when a test moves the clock past its due time, so a
// run of many seconds ends at once and gives the same times on any machine.
class FakeClock : public Clock {
public:
    Id after(int milliseconds, std::function<void()> step) override {
        const Id id = m_next++;
        // The due time is absolute, and a negative delay is taken as due now.
        m_steps[id] = {m_now + std::max(0, milliseconds), std::move(step)};
        return id;
    }
    // Cancelling a step that has already run, or an id that is not there, does nothing.
    void cancel(Id id) override { m_steps.erase(id); }
    qint64 now() const override { return m_now; }

    // Runs every step due until `until`, in time order, steps armed on the way included.
    void advanceTo(qint64 until) {
        for (;;) {
            // Each round looks for the earliest step that is due. The comparison is strict and the
            // map goes by rising id, so of two steps due at the same time the one armed first runs
            // first.
            auto next = m_steps.end();
            for (auto it = m_steps.begin(); it != m_steps.end(); ++it)
                if (it->second.first <= until &&
                    (next == m_steps.end() || it->second.first < next->second.first))
                    next = it;
            if (next == m_steps.end()) break;
            // The clock stands at the step's own time while it runs. A step that arms the next one
            // 1000 later therefore gives 1000, 2000, 3000, however far a single call advances.
            m_now = next->second.first;
            // The step is taken out of the map before it runs, because it may arm or cancel
            // others. It also can't be found and run twice.
            auto step = std::move(next->second.second);
            m_steps.erase(next);
            step();
        }
        // The clock ends at `until` even if nothing was due. The next call must not ask for an
        // earlier time, or the clock would go back.
        m_now = until;
    }

private:
    std::map<Id, std::pair<qint64, std::function<void()>>> m_steps;
    qint64 m_now = 0;
    Id m_next = 1;
};

// Writes what reaches the screen as "TIME what".
class RecordingStage : public Stage {
public:
    explicit RecordingStage(FakeClock& clock) : m_clock(clock) {}
    void showLaunchImage() override { log(QStringLiteral("image")); }
    void hideLaunchImage() override { log(QStringLiteral("hide image")); }
    void fadeLaunchImage() override { log(QStringLiteral("fade image")); }
    void showSkipButton(const QString& title) override { log(QStringLiteral("skip ") + title); }
    void setVideoSkipTitle(const QString& title) override {
        // The title comes with spaces around it. They are trimmed and none is added, so "  跳过 3  "
        // is logged as "video skip跳过 3", the form the table uses.
        log(QStringLiteral("video skip") + title.trimmed());
    }
    void startExit(Layer layer, const QString& type) override {
        log(QStringLiteral("exit %1 %2")
                .arg(layer == Layer::LaunchImage ? QStringLiteral("image") : QStringLiteral("ad"),
                     type));
        // The transition ends 0.4 s later, as on screen.
        m_clock.after(400, [this] {
            if (sequence) sequence->startupAnimationDone();
        });
    }
    void removeLayers() override {}
    void stopVideo() override { log(QStringLiteral("stop video")); }
    void log(const QString& what) {
        entries << QStringLiteral("%1 %2").arg(m_clock.now()).arg(what);
    }

    QStringList entries;
    // Set after construction, because the sequence needs the stage first. While it is null, the
    // end of a transition is reported to nobody.
    LaunchSequence* sequence = nullptr;

private:
    FakeClock& m_clock;
};

// The basis of the other settings: a minimum of 3 seconds and a fallback 2 seconds later, at 5000.
// Most times in the table are worked out from these two.
LaunchSettings withoutAdvertisement() {
    LaunchSettings s;
    s.isRemoveLaunchImg = true;
    s.startPageTime = 3;
    s.splashWaitTime = 2;
    s.hiddenProgressZero = false;
    s.splashAnimator = QStringLiteral("3");
    s.jumpCanRedeploy = QStringLiteral("跳过");
    return s;
}

LaunchSettings withAdvertisement() {
    LaunchSettings s = withoutAdvertisement();
    s.isAdve = true;
    s.hasCachedFeed = true;
    return s;
}

// `at` is a time on the clock in milliseconds, not a delay after the step before. A script must
// list its steps in rising order.
struct Step {
    qint64 at;
    std::function<void(LaunchSequence&)> run;
};

struct Case {
    const char* name;
    LaunchSettings settings;
    std::vector<Step> script;
    /// Entries that must be in the log, in this order (others may come between).
    QStringList expected;
    /// Entries that must not be there at all.
    QStringList absent;
    // Here and below, -1 means that the case does not check the number, while 0 demands that there
    // was none.
    int posts999 = -1;
    int doneCalls = -1;
};

// Plays the part of a page screen that reports its page as loaded, and counts the answers that say
// the launch screen has gone. The counter must live as long as the sequence may call back.
void report(LaunchSequence& sequence, int* calls) {
    sequence.hiddenLunchImageWithResult([calls](bool gone) {
        if (gone) ++*calls;
    });
}

} // namespace

TEST(LaunchSequence, FollowsItsTableOfCases) {
    int doneCalls = 0;
    const auto pageReports = [&doneCalls](LaunchSequence& s) { report(s, &doneCalls); };
    LaunchSettings zeroStart = withoutAdvertisement();
    zeroStart.startPageTime = 0;
    LaunchSettings skip = withoutAdvertisement();
    skip.isShowSkip = true;
    // Here hiddenProgressZero is on and no page reports at all. The close then has to come from
    // the fallback wait after the failed feed: 300 + 2000 = 2300.
    LaunchSettings noReports = withAdvertisement();
    noReports.hiddenProgressZero = true;
    LaunchSettings keptImage = withoutAdvertisement();
    keptImage.isRemoveLaunchImg = false;
    LaunchSettings replaces = withAdvertisement();
    replaces.adveType = QStringLiteral("1");

    const std::vector<Case> cases = {
        {"the image slides up when the minimum time is over and the page has reported",
         withoutAdvertisement(),
         {{1000, pageReports}},
         {"0 image", "3000 exit image 3", "4000 999"},
         {"5000 exit image 3"},
         1,
         0},
        {"a page that hangs: the fallback closes two seconds later",
         withoutAdvertisement(),
         {},
         {"5000 exit image 3", "6000 999"},
         {"3000 exit image 3"},
         1,
         0},
        {"a late report after the close changes nothing",
         withoutAdvertisement(),
         {{3200, pageReports}, {3300, pageReports}},
         {"3200 exit image 3", "4200 999"},
         {"3300 exit image 3"},
         1,
         0},
        {"startPageTime 0 means five seconds",
         zeroStart,
         {{100, pageReports}},
         {"5000 exit image 3"},
         {"3000 exit image 3"},
         1,
         0},
        {"the skip countdown counts down each second and closes at zero",
         skip,
         {{500, pageReports}},
         {"0 skip 跳过3", "1000 skip 跳过2", "2000 skip 跳过1", "3000 exit image 3",
          "3000 skip 跳过0"},
         {"4000 skip 跳过-1"},
         -1,
         -1},
        {"the skip button closes at once once the page has reported",
         skip,
         {{500, pageReports}, {1200, [](LaunchSequence& s) { s.tapAction1(); }}},
         {"1200 exit image 3"},
         {},
         -1,
         1},
        {"isRemoveLaunchImg off takes the image away at once and arms nothing; a report still "
         "closes",
         keptImage,
         {{100, pageReports}},
         {"0 image", "0 hide image"},
         {"3000 exit image 3", "5000 exit image 3"},
         1,
         0},
        {"a failed feed without reports still closes after the fallback wait",
         noReports,
         {{300, [](LaunchSequence& s) { s.endWithoutAdvertisement(); }}},
         {"2300 exit image 3"},
         {},
         0,
         -1},
        {"a failed feed closes when the page reports later",
         withAdvertisement(),
         {{300, [](LaunchSequence& s) { s.endWithoutAdvertisement(); }}, {4000, pageReports}},
         {"2300 exit image 3"},
         {},
         -1,
         -1},
        {"a picture advertisement stays its time, then both layers leave and 999 is posted",
         withAdvertisement(),
         {{0, pageReports},
          {100, [](LaunchSequence& s) { s.showAdvertisement(Advertisement::Picture, 5); }}},
         {"100 skip 跳过5", "1100 skip 跳过4", "5100 exit image 3", "5100 exit ad 3", "5100 999"},
         {"4100 exit ad 3"},
         -1,
         -1},
        {"an advertisement that replaces the launch image closes after its own time",
         replaces,
         {{0, pageReports},
          {3000, [](LaunchSequence& s) { s.removeLaunchImage(); }},
          {3000, [](LaunchSequence& s) { s.showAdvertisement(Advertisement::Picture, 3); }}},
         {"3000 hide image", "3000 skip 跳过3", "6000 exit ad 3", "6000 999"},
         {"5000 exit ad 3"},
         -1,
         -1},
        {"a countdown under a second runs its zero step once and stops",
         withAdvertisement(),
         {{0, pageReports},
          {0, [](LaunchSequence& s) { s.showAdvertisement(Advertisement::Picture, 0); }}},
         {"0 skip 跳过0", "1000 skip 跳过-1", "1000 exit ad 3"},
         {"2000 skip 跳过-2"},
         -1,
         -1},
        {"a new countdown stops the one running",
         [] {
             // With no cached feed and the skip button on, the usual countdown from 3 is already
             // running when the advertisement starts at 1500. The old steps would fall on 2000 and
             // 3000, the new ones on 2500 and 3500, so the times in the log show which countdown
             // is alive.
             LaunchSettings s = withAdvertisement();
             s.hasCachedFeed = false;
             s.isShowSkip = true;
             return s;
         }(),
         {{1500, [](LaunchSequence& s) { s.showAdvertisement(Advertisement::Picture, 4); }}},
         {"1000 skip 跳过2", "1500 skip 跳过4", "2500 skip 跳过3", "3500 skip 跳过2"},
         {"2000 skip 跳过1", "3000 skip 跳过0", "2500 skip 跳过2"},
         -1,
         -1},
        {"the video closes by what is on screen, and its countdown runs on after a skip",
         withAdvertisement(),
         {{0, pageReports},
          {0, [](LaunchSequence& s) { s.showVideoAdvertisement(3); }},
          {1500, [](LaunchSequence& s) { s.videoStopped(); }}},
         {"0 video skip跳过 3", "1000 video skip跳过 2", "2000 video skip跳过 1",
          "3000 exit image 3"},
         {"3000 stop video"},
         -1,
         -1},
        {"a video still playing at the end is stopped",
         withAdvertisement(),
         {{0, pageReports}, {0, [](LaunchSequence& s) { s.showVideoAdvertisement(2); }}},
         {"2000 stop video"},
         {},
         -1,
         -1},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases count into this one variable through pageReports, so it starts again from zero
        // for each.
        doneCalls = 0;
        FakeClock clock;
        RecordingStage stage(clock);
        int posts = 0;
        LaunchSequence::Hooks hooks;
        hooks.postLaunchScreenGone = [&] {
            ++posts;
            // The post goes into the same log as the screen's events, so a case can check when it
            // came and what came before it.
            stage.log(QStringLiteral("999"));
        };
        LaunchSequence sequence(clock, stage, c.settings, hooks);
        // The stage must know the sequence before the start view is added, so that each transition
        // it starts can report its end.
        stage.sequence = &sequence;
        sequence.addStartView();
        for (const Step& step : c.script) {
            // Timers due at the very time of a step run before the step does. A tap or report at
            // 3000 thus finds the sequence as its own timers for 3000 have left it.
            clock.advanceTo(step.at);
            step.run(sequence);
        }
        // Goes well past the last expected entry, so a timer that should have stopped has time to
        // show up among the entries that must be absent.
        clock.advanceTo(20000);
        // The search for each entry starts just after the one found before, which checks the order
        // and allows others in between. A missing entry leaves the position alone, so the entries
        // after it are still looked for.
        qsizetype from = 0;
        for (const QString& entry : c.expected) {
            const qsizetype found = stage.entries.indexOf(entry, from);
            EXPECT_GE(found, 0) << entry.toStdString() << " in\n"
                                << stage.entries.join(QLatin1Char('\n')).toStdString();
            if (found >= 0) from = found + 1;
        }
        for (const QString& entry : c.absent)
            EXPECT_FALSE(stage.entries.contains(entry))
                << entry.toStdString() << " in\n"
                << stage.entries.join(QLatin1Char('\n')).toStdString();
        if (c.posts999 >= 0) {
            EXPECT_EQ(posts, c.posts999);
        }
        if (c.doneCalls >= 0) {
            EXPECT_EQ(doneCalls, c.doneCalls);
        }
    }
}

// Only the advertisement close step tells the container that the launch screen has gone.
TEST(LaunchSequence, OnlyTheAdvertisementCloseCallsTheContainerBack) {
    // First comes the close by itself: without an advertisement, and then with one whose feed
    // failed. In both the launch image goes and the container hears nothing.
    for (const bool advertisement : {false, true}) {
        FakeClock clock;
        RecordingStage stage(clock);
        LaunchSequence sequence(clock, stage,
                                advertisement ? withAdvertisement() : withoutAdvertisement(), {});
        stage.sequence = &sequence;
        sequence.addStartView();
        int calls = 0;
        report(sequence, &calls);
        // The failed feed means that no advertisement is shown, so even with advertising on the
        // close takes the path that makes no call back.
        if (advertisement) sequence.endWithoutAdvertisement();
        clock.advanceTo(10000);
        EXPECT_FALSE(sequence.hasLaunchImage());
        EXPECT_EQ(calls, 0) << advertisement;
        if (!advertisement) continue;
        // With an advertisement's countdown, the close runs through removeAD.
        LaunchSequence again(clock, stage, withAdvertisement(), {});
        // From here the transitions must report their end to the new sequence and not to the first
        // one.
        stage.sequence = &again;
        again.addStartView();
        again.showAdvertisement(Advertisement::Picture, 1);
        report(again, &calls);
        clock.advanceTo(20000);
        EXPECT_GE(calls, 1);
    }
}
