// The face cloud client against a loopback service, and what the face commands make of its
// replies.

#include "FaceFixtures.h"
#include "services/face/NetAccessModel.h"
#include "web/commands/FaceCommands.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace face_testing;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

QStringList logged;
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged.append(text);
}

class FaceCloud : public testing::Test {
protected:
    FaceApp app;
    NetAccessModel& model = NetAccessModel::sharedInstance();

    void SetUp() override {
        model.resetForTesting();
        app.cloud.route("/oauth/2.0/token", [](const HttpRequest&) {
            return jsonReply({{QStringLiteral("access_token"), QStringLiteral("T0k+en/1")}});
        });
        const auto ok = [](const HttpRequest&) {
            return jsonReply({{QStringLiteral("error_code"), 0}});
        };
        app.cloud.route("/rest/2.0/face/v3/faceset/user/add", ok);
        app.cloud.route("/rest/2.0/face/v3/search", ok);
    }
    QJsonObject lastBody(const QByteArray& path) const {
        for (const HttpRequest& request : app.cloud.requests()) {
            if (request.path == path) return QJsonDocument::fromJson(request.body).object();
        }
        return {};
    }
    std::optional<NetError> await(const std::function<void(NetCompletion)>& call) {
        std::optional<NetError> error;
        bool done = false;
        call([&](const std::optional<NetError>& e, const QByteArray&) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return error;
    }
};

} // namespace

TEST_F(FaceCloud, TokenThenRegisterAndSearchSendTheServiceItsFields) {
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    QLoggingCategory::setFilterRules(QStringLiteral("appshell.*=true"));

    model.getAccessTokenWithAK(QStringLiteral("ak"), QStringLiteral("sk"));
    ASSERT_TRUE(waitUntil([&] { return !model.accessToken().isEmpty(); }));
    const HttpRequest token = app.cloud.requests().first();
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.headers.value("content-type"), "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromLatin1(token.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "client_credentials");
    EXPECT_EQ(form.queryItemValue("client_id"), "ak");
    EXPECT_EQ(form.queryItemValue("client_secret"), "sk");

    EXPECT_FALSE(await([&](NetCompletion done) {
        model.registerFaceWithImageBaseString("aGVsbG8=", "alice", std::move(done));
    }));
    const HttpRequest add = app.cloud.requests().at(1);
    // The token goes in the query, percent-encoded as the service reads it.
    EXPECT_EQ(add.target, "/rest/2.0/face/v3/faceset/user/add?access_token=T0k%2Ben%2F1");
    EXPECT_EQ(add.headers.value("content-type"), "application/json");
    const QJsonObject body = lastBody("/rest/2.0/face/v3/faceset/user/add");
    EXPECT_EQ(body.value("user_id").toString(), "6384e2b2184bcbf58eccf10ca7a6563c");
    EXPECT_EQ(body.value("group_id").toString(), "513772ee53011ad9f4dc374b2d34d0e9");
    EXPECT_EQ(body.value("user_info").toString(), "alice");
    EXPECT_EQ(body.value("image").toString(), "aGVsbG8=");
    EXPECT_EQ(body.value("image_type").toString(), "BASE64");

    EXPECT_FALSE(await([&](NetCompletion done) {
        model.searchFaceWithImageBaseString("aGVsbG8=", std::nullopt, std::move(done));
    }));
    const QStringList nameless = lastBody("/rest/2.0/face/v3/search").keys();
    EXPECT_EQ(nameless, QStringList({"group_id_list", "image", "image_type", "liveness_control",
                                     "quality_control"}));

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(logged.isEmpty());
    for (const QString& line : std::as_const(logged)) {
        EXPECT_FALSE(line.contains("T0k")) << line.toStdString();
        EXPECT_FALSE(line.contains("sk")) << line.toStdString();
    }
}

// Refusals come back as errors with whatever body came, and nothing is sent without a service.
TEST_F(FaceCloud, RefusedRepliesAndAMissingServiceAreErrors) {
    app.cloud.route("/rest/2.0/face/v3/search", [](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = R"({"error_code":0})";
        return response;
    });
    QByteArray body;
    std::optional<NetError> error;
    bool done = false;
    model.searchFaceWithImageBaseString("x", QStringLiteral("bob"),
                                        [&](const std::optional<NetError>& e, const QByteArray& b) {
                                            error = e;
                                            body = b;
                                            done = true;
                                        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, NetError::Kind::ContentType);
    EXPECT_EQ(body, R"({"error_code":0})");
    EXPECT_TRUE(lastBody("/rest/2.0/face/v3/search").contains("user_id"));

    app.writeInfo({});
    const int sent = app.cloud.requests().size();
    const auto missing = await([&](NetCompletion d) {
        model.registerFaceWithImageBaseString("x", "alice", std::move(d));
    });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, NetError::Kind::NoService);
    EXPECT_EQ(app.cloud.requests().size(), sent);
}

TEST(NetManager, QueriesArePercentEncodedAndNothingIsCut) {
    EXPECT_EQ(NetManager::encodeQuery({{"a", "1"}, {"b", "2"}}), "a=1&b=2");
    EXPECT_EQ(NetManager::encodeQuery({{"k&y", "a b+c=/"}}), "k%26y=a%20b%2Bc%3D%2F");
    EXPECT_TRUE(NetManager::acceptsContentType("application/json; charset=utf-8"));
    EXPECT_FALSE(NetManager::acceptsContentType("image/png"));
    bool called = false;
    EXPECT_EQ(
        NetManager::sharedInstance().getDataWithPath(QUrl(), {}, [&](auto&&...) { called = true; }),
        nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(FaceAnswers, SearchRepliesBecomeTheseAnswers) {
    const NetError transport{NetError::Kind::Transport, 0};
    const QByteArray none = QJsonDocument(matchReply(0)).toJson();
    QJsonObject empty = matchReply(0);
    empty.insert("result", QJsonObject{{"user_list", QJsonArray()}});
    const QByteArray emptyList = QJsonDocument(empty).toJson();
    struct Case {
        const char* name;
        std::optional<NetError> error;
        QByteArray body;
        bool silentWithoutMatch;
        std::optional<QString> answer;
    } cases[] = {
        {"strong match", {}, QJsonDocument(matchReply(80.5)).toJson(), true, "0,SUCCESS"},
        {"at the bar",
         {},
         QJsonDocument(matchReply(80)).toJson(),
         true,
         "-1,识别失败，请重试(80.0)"},
        {"no score", {}, none, false, "-1,识别失败，请重试(0.0)"},
        {"nobody, sign-in", {}, emptyList, true, std::nullopt},
        {"nobody, account", {}, emptyList, false, "-1,识别失败，请重试(0.0)"},
        {"service error",
         {},
         R"({"error_code":222202,"error_msg":"pic not has face"})",
         true,
         "222202,pic not has face"},
        {"not an object", {}, "[1,2]", true, "(null),(null)"},
        {"no reply", transport, {}, false, "(null),(null)"},
        {"error with body", NetError{NetError::Kind::Status, 500},
         R"({"error_code":0,"error_msg":"busy"})", true, "0,busy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commands::searchAnswer(c.error, c.body, c.silentWithoutMatch), c.answer)
            << c.name;
}

TEST(FaceAnswers, AnAccountIsOneFileNameAndKeepsItsOwn) {
    EXPECT_EQ(commands::faceImageName("alice"), "alice");
    EXPECT_EQ(commands::faceImageName("../x"), "..%2Fx");
    EXPECT_EQ(commands::faceImageName(".."), "%2E%2E");
    EXPECT_NE(commands::faceImageName("a/b"), commands::faceImageName("a%2Fb"));
}
