// Push payloads as they come from outside: every member may be missing or of the wrong type.

#include "shell/UrlRouter.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(UrlRouterPayloads, AlertMembersOfTheWrongTypeAreAbsent) {
    struct Case {
        const char* json;
        const char* title;
        const char* body;
    } cases[] = {
        {R"({"aps":{"alert":{"title":"T","body":"B"}}})", "T", "B"},
        {R"({"aps":"text"})", "", ""},
        {R"({"aps":{"alert":"only text"}})", "", ""},
        {R"({"aps":{"alert":{"title":7,"body":["B"]}}})", "", ""},
        {R"({"aps":{"alert":{"body":"B"}}})", "", "B"},
        {R"({})", "", ""},
    };
    for (const Case& c : cases) {
        const QVariantMap payload = QJsonDocument::fromJson(c.json).toVariant().toMap();
        const url_router::PushAlert alert = url_router::pushAlert(payload);
        EXPECT_EQ(alert.title.toStdString(), c.title) << c.json;
        EXPECT_EQ(alert.body.toStdString(), c.body) << c.json;
    }
}

} // namespace
