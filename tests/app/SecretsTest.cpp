// A tour of the app with every vendor credential in its settings and every sign-in answered,
// after which no credential and no token is in anything the app wrote: its files (but for
// the keychain and the engine's own storage), the journal, its standard output and error.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/TestImages.h"
#include "support/TlsServer.h"
#include "support/Wait.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Takes the next command from /next; every answer goes to /heard.
constexpr char kPage[] = R"(<html><body><script>
    function heard(t) { fetch('/heard?' + encodeURIComponent(t)); }
    setInterval(function () {
      fetch('/next').then(function (r) { return r.text(); }).then(function (t) {
        if (t) ZVTJSBridge(JSON.parse(t));
      });
    }, 100);
    </script></body></html>)";

// Credentials of the customer's accounts, by settings key.
const QMap<QString, QString> kSecrets = {
    {QStringLiteral("WXAppSecret"), QStringLiteral("wxsecret-5Kq81.mark")},
    {QStringLiteral("OXapp_id"), QStringLiteral("oxappid-9Tz27.mark")},
    {QStringLiteral("OXapp_secret"), QStringLiteral("oxsecret-3Lm64.mark")},
    {QStringLiteral("OXappMasterSecret"), QStringLiteral("oxmaster-7Rd15.mark")},
    {QStringLiteral("BaiduAITextAK"), QStringLiteral("ocrkey-2Hc93.mark")},
    {QStringLiteral("BaiduAITextSK"), QStringLiteral("ocrsecret-6Wp40.mark")},
    {QStringLiteral("baidu_face_api_key"), QStringLiteral("facekey-8Nb52.mark")},
    {QStringLiteral("baidu_face_secret_key"), QStringLiteral("facesecret-4Gv36.mark")},
};

// Tokens the vendors and services hand out during the tour.
const QStringList kTokens = {
    QStringLiteral("wxcode-1Aa11.mark"),     QStringLiteral("wxtoken-1Bb22.mark"),
    QStringLiteral("wxrefresh-1Cc33.mark"),  QStringLiteral("qqtoken-2Dd44.mark"),
    QStringLiteral("wbtoken-3Ee55.mark"),    QStringLiteral("wbrefresh-3Ff66.mark"),
    QStringLiteral("appletoken-4Gg77.mark"), QStringLiteral("applecode-4Hh88.mark"),
    QStringLiteral("onekey-5Ii99.mark"),     QStringLiteral("facetoken-6Jj10.mark"),
};

HttpResponse text(const QByteArray& body, const QByteArray& type = "application/json") {
    HttpResponse response;
    response.contentType = type;
    response.body = body;
    return response;
}

/// The forms a value takes when it is written: as it is, percent-encoded, JSON-escaped, in hex
/// and in Base64 at each of the three alignments it can have inside a longer text.
QList<QByteArray> encodings(const QString& value) {
    const QByteArray raw = value.toUtf8();
    // The JSON form is cut out of a one-element array: ["a\"b"] loses two characters at each end
    // and leaves a\"b, the text as it stands between the quotes.
    QList<QByteArray> forms{
        raw, QUrl::toPercentEncoding(value),
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(2).chopped(2),
        raw.toHex(), raw.toHex().toUpper()};
    // The padding stands for the bytes before the value in a longer text, and only characters that
    // depend on the value alone are kept. For a value of 17 bytes at offset 1 there are 18 bytes:
    // `from` is 3 / 3 * 4 = 4, which drops the group mixed with the padding, and `to` is 18 / 3 *
    // 4 = 24, leaving 20 characters. At offset 0, 17 / 3 * 4 = 20 drops the last, incomplete
    // group, whose characters depend on what follows. A value needs at least five bytes, or a form
    // comes out empty and would be found in everything.
    for (int offset = 0; offset < 3; ++offset) {
        const QByteArray padded = QByteArray(offset, 'x') + raw;
        const QByteArray encoded = padded.toBase64();
        const qsizetype from = (offset + 2) / 3 * 4;
        const qsizetype to = padded.size() / 3 * 4;
        forms << encoded.mid(from, to - from);
    }
    // unique() drops only neighbours that are equal, so the list is sorted first. The markers here
    // consist of letters, digits, "-" and ".", which neither percent-encoding nor JSON changes, so
    // their first three forms fall together into one.
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

} // namespace

// The test stands up the vendors' services, starts the app with every credential set, sends it one
// command after another through the page, and starts it once more. Only then does it gather what
// was written and search it for each marker in each of its encodings. A marker is found only if
// the same string is used in the settings or answers and in kSecrets or kTokens, so both places
// have to change together.
TEST(Secrets, AFullTourLeavesNoCredentialOrTokenInAnythingTheAppWrote) {
    LoopbackServer site;
    // Commands waiting for the page, which polls /next. The test appends and the route below takes
    // from the front.
    QStringList queue;
    QTemporaryDir pictures;
    const QString card = pictures.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(noiseImage(480, 300, 3).save(card));

    site.route("/", [](const HttpRequest&) { return text(kPage, "text/html"); });
    // Taking the command out hands it over just once. An empty queue answers an empty body, which
    // the page ignores until its next poll.
    site.route("/next", [&queue](const HttpRequest&) {
        return text(queue.isEmpty() ? QByteArray() : queue.takeFirst().toUtf8(), "text/plain");
    });
    // The answer does not matter: the steps below only count these requests.
    site.route("/heard", [](const HttpRequest&) { return text(""); });
    site.route("/signed-in", [](const HttpRequest&) { return text("", "text/html"); });
    // The vendors' open services and the face cloud, all on the site's origin.
    site.route("/sns/oauth2/access_token", [](const HttpRequest&) {
        return text(
            R"({"access_token":"wxtoken-1Bb22.mark","refresh_token":"wxrefresh-1Cc33.mark",)"
            R"("openid":"OID","expires_in":7200})");
    });
    site.route("/sns/userinfo", [](const HttpRequest&) {
        return text(R"({"openid":"OID","nickname":"N","sex":1,"headimgurl":"http://h/1"})");
    });
    // This answer is JSON wrapped in a callback(...) call, not plain JSON, hence the plain text
    // type.
    site.route("/oauth2.0/me", [](const HttpRequest&) {
        return text(R"(callback( {"openid":"O1","unionid":"U1"} );)", "text/plain");
    });
    site.route("/user/get_simple_userinfo",
               [](const HttpRequest&) { return text(R"({"ret":0,"nickname":"Q"})"); });
    site.route("/2/users/show.json", [](const HttpRequest&) {
        return text(R"({"idstr":"I","gender":"n","screen_name":"S","avatar_hd":"http://a/h"})");
    });
    site.route("/oauth/2.0/token", [](const HttpRequest&) {
        return text(R"({"access_token":"facetoken-6Jj10.mark","expires_in":2592000})");
    });
    // The face cloud fails the registration: its error must not carry the address's token.
    site.route("/rest/2.0/face/v3/faceset/user/add", [](const HttpRequest&) {
        HttpResponse response = text(R"({"error_code":110,"error_msg":"Access token invalid"})");
        // The failure is in the HTTP status as well as in the body, so the app meets a failed
        // request and not only an error code in a good answer.
        response.status = 500;
        return response;
    });
    site.route("/index.php/app/api/record",
               [](const HttpRequest&) { return text(R"({"code":1})"); });

    // One authority serves both ends: the TLS server below listens with it, and its CA file goes
    // into the device's `certificates`, so that the app can accept the server's https address.
    TestAuthority authority;
    ASSERT_TRUE(authority.make());
    TlsServer numbers;
    numbers.reply = R"({"code":"00000","object":{"tel":"13800000000"}})";
    // The server has to listen before the configuration is built, because the `oneKey` address
    // below contains its port.
    ASSERT_TRUE(numbers.listen(authority));

    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), site.url().toString()},
                       {QStringLiteral("is_login"), QStringLiteral("1")},
                       {QStringLiteral("isOXSai"), QStringLiteral("1")},
                       {QStringLiteral("JsSignInWithApple"), QStringLiteral("1")},
                       {QStringLiteral("isFaceLiveness"), QStringLiteral("1")},
                       {QStringLiteral("baidu_face_group_id"), QStringLiteral("group")},
                       {QStringLiteral("isBaiduAITextios"), QStringLiteral("1")},
                       {QStringLiteral("is_push_message"), QStringLiteral("1")},
                       {QStringLiteral("JpushAppkey"), QStringLiteral("pushkey")},
                       {QStringLiteral("SinaRedirectURL"), QStringLiteral("https://r.test/cb")}};
    // The credentials come from the same map that is searched for at the end, so one added to
    // kSecrets is both set and looked for.
    for (auto it = kSecrets.begin(); it != kSecrets.end(); ++it)
        config.settings.insert(it.key(), it.value());
    const auto type = [](const char* name, const char* scheme) {
        return QVariantMap{
            {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
            {QStringLiteral("CFBundleURLSchemes"), QStringList{QLatin1String(scheme)}}};
    };
    // Without its last character, the slash, the origin can be followed by a path: "%1/signed-in"
    // becomes one address with a single slash between host and path.
    const QString origin = site.url().toString().chopped(1);
    // The services are pointed at the local servers, so the token requests of the tour arrive at
    // the routes above.
    config.info = {{QStringLiteral("CFBundleURLTypes"),
                    QVariantList{type("wxId", "wx3003"), type("tencentId", "tencent1001"),
                                 type("weiboId", "wb2002")}},
                   {QStringLiteral("Services"),
                    QVariantMap{{QStringLiteral("wechat"), origin},
                                {QStringLiteral("qq"), origin},
                                {QStringLiteral("weibo"), origin},
                                {QStringLiteral("provider"), origin},
                                {QStringLiteral("faceCloud"), origin},
                                {QStringLiteral("oneKey"),
                                 QStringLiteral("https://127.0.0.1:%1").arg(numbers.port())}}}};
    // Builds a JSON object from pairs, so that the nested profile below can be written in one
    // expression. A repeated key keeps its last value.
    const auto object = [](std::initializer_list<QPair<QString, QJsonValue>> members) {
        QJsonObject o;
        for (const auto& [key, value] : members)
            o.insert(key, value);
        return o;
    };
    // The simulated device and vendors. Seven of the ten tokens are handed out here, in the
    // answers under `vendors`; the other three, wxtoken, wxrefresh and facetoken, come from the
    // site's routes. The card picture serves both as what the camera sees and as the picture to
    // recognise.
    config.device = QJsonObject{
        {QStringLiteral("network"), QStringLiteral("wifi")},
        {QStringLiteral("systemVersion"), QStringLiteral("13.3")},
        {QStringLiteral("screen"), object({{QStringLiteral("width"), 375},
                                           {QStringLiteral("height"), 667},
                                           {QStringLiteral("scale"), 2}})},
        {QStringLiteral("camera"), card},
        {QStringLiteral("certificates"), QJsonArray{authority.caPath()}},
        {QStringLiteral("apps"), QJsonArray{"weixin", "mqq", "sinaweibo"}},
        {QStringLiteral("face"), object({{QStringLiteral("detection"), QJsonArray{0}}})},
        {QStringLiteral("recognition"),
         object({{QStringLiteral("picture"), card},
                 {QStringLiteral("answers"),
                  object({{QStringLiteral("BANK_CARD"),
                           object({{QStringLiteral("result"),
                                    object({{QStringLiteral("bank_card_number"),
                                             QStringLiteral("6222 0000")}})}})}})}})},
        {QStringLiteral("vendors"),
         object(
             {{QStringLiteral("wechat"),
               object({{QStringLiteral("auth"),
                        object({{QStringLiteral("errCode"), 0},
                                {QStringLiteral("code"), QStringLiteral("wxcode-1Aa11.mark")}})}})},
              {QStringLiteral("qq"),
               object({{QStringLiteral("auth"),
                        object({{QStringLiteral("result"), QStringLiteral("success")},
                                {QStringLiteral("openid"), QStringLiteral("O1")},
                                {QStringLiteral("accessToken"),
                                 QStringLiteral("qqtoken-2Dd44.mark")}})},
                       {QStringLiteral("profile"),
                        object({{QStringLiteral("nickname"), QStringLiteral("Q")}})}})},
              {QStringLiteral("weibo"),
               object(
                   {{QStringLiteral("auth"),
                     object({{QStringLiteral("status"), 0},
                             {QStringLiteral("accessToken"), QStringLiteral("wbtoken-3Ee55.mark")},
                             {QStringLiteral("userId"), QStringLiteral("U9")},
                             {QStringLiteral("refreshToken"),
                              QStringLiteral("wbrefresh-3Ff66.mark")}})}})},
              {QStringLiteral("apple"),
               object({{QStringLiteral("result"), QStringLiteral("success")},
                       {QStringLiteral("user"), QStringLiteral("u1")},
                       {QStringLiteral("identityToken"), QStringLiteral("appletoken-4Gg77.mark")},
                       {QStringLiteral("authorizationCode"),
                        QStringLiteral("applecode-4Hh88.mark")}})},
              {QStringLiteral("oneKey"),
               object({{QStringLiteral("networkType"), QStringLiteral("1")},
                       {QStringLiteral("result"),
                        object({{QStringLiteral("code"), QStringLiteral("00000")},
                                {QStringLiteral("accessToken"),
                                 QStringLiteral("onekey-5Ii99.mark")}})}})}})}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    // Launch: the push registration and the face cloud's token.
    ASSERT_TRUE(app.waitForCall(QStringLiteral("push.deviceToken"), 30000));
    // The token is fetched before the tour begins, so the later face registration has one that its
    // failing request could leak.
    ASSERT_TRUE(waitUntil([&] { return site.requestCount("/oauth/2.0/token") == 1; }, 30000));

    const auto heardCount = [&] { return site.requestCount("/heard"); };
    // Each step is sent once the one before has shown it is done.
    struct Step {
        const char* command;
        // Asked again and again by waitUntil. Where a condition looks in the journal it passes a
        // timeout of 0, which leaves the waiting to waitUntil.
        std::function<bool()> done;
    };
    // `n` is captured while this array is built, before any command is sent, so the first step is
    // done at the first new report. The other steps look for a request or a journal line that
    // belongs to their own command, so a late report from an earlier step cannot end them too
    // soon.
    const Step steps[] = {
        {R"({"methodName":"login","platform":"weixin","callbackMethod":"heard"})",
         [&, n = heardCount()] { return heardCount() > n; }},
        {R"({"methodName":"login","platform":"Sina","callbackMethod":"heard"})",
         [&] { return site.requestCount("/2/users/show.json") == 1; }},
        {R"({"methodName":"JsSignInWithApple","callbackMethod":"heard"})",
         [&] { return app.waitForCall(QStringLiteral("apple.authorize"), 0).has_value(); }},
        {R"({"methodName":"OXlogin","callbackMethod":"heard"})",
         [&] { return numbers.bodies.size() == 1; }},
        {R"({"methodName":"FaceRegister","account":"alice","callbackMethod":"heard"})",
         [&] { return site.requestCount("/rest/2.0/face/v3/faceset/user/add") == 1; }},
        {R"({"methodName":"jsAIRecognition","type":"BANK_CARD","callbackMethod":"heard"})",
         [&] { return app.waitForCall(QStringLiteral("recognition.recognize"), 0).has_value(); }},
        // Last: the page goes to the forward address and takes no more commands.
        {R"({"methodName":"login","platform":"qq","callbackMethod":"heard","forwardurl":"%1/signed-in"})",
         [&] { return site.requestCount("/signed-in") == 1; }},
    };
    for (const Step& step : steps) {
        // Only the last command holds %1; replace() leaves the others as they are.
        queue.append(QString::fromLatin1(step.command).replace(QStringLiteral("%1"), origin));
        // A step that does not finish is recorded as a failure but does not end the test, so the
        // remaining steps and the search still run.
        EXPECT_TRUE(waitUntil(step.done, 30000)) << step.command;
    }
    // What the app keeps of the tour is read at the next launch, which writes its own lines.
    ASSERT_EQ(app.stop(), 0);
    // The second launch reads what the first one stored, so a credential or token that comes out
    // only when the stored state is loaded is caught as well.
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.waitForCall(QStringLiteral("push.deviceToken"), 30000));
    // The files are read only after the app has ended, when it can no longer change them.
    ASSERT_EQ(app.stop(), 0);

    // Everything the app wrote, by where it is.
    QMap<QString, QByteArray> written;
    written.insert(QStringLiteral("standard output"), app.standardOutput());
    written.insert(QStringLiteral("standard error"), app.standardError());
    // The journal is taken as raw bytes rather than as parsed lines, so the search sees escaped
    // forms just as they were written.
    QFile journal(app.journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    written.insert(QStringLiteral("journal"), journal.readAll());
    const QString data = app.dataDirectory();
    // Paths are compared by their beginning. The slash at the end of the two folders keeps a
    // neighbour with a longer name, such as "/Library/Cookies2", in the search.
    const QStringList exempt = {data + QStringLiteral("/device/keychain.json"),
                                data + QStringLiteral("/Library/Cookies/"),
                                data + QStringLiteral("/Library/Caches/Web/")};
    // Hidden and System add the dot files and special entries that a plain listing leaves out.
    QDirIterator files(data, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // next() has to come first: fileInfo() below describes the entry it has just returned.
        const QString path = files.next();
        if (std::any_of(exempt.begin(), exempt.end(),
                        [&path](const QString& e) { return path.startsWith(e); }))
            continue;
        QFile file(path);
        // System also lists sockets and pipes, and opening a pipe could block, so only regular
        // files are read. The key is the path below the data folder; it starts with a slash and so
        // cannot replace one of the three entries above.
        if (files.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            written.insert(path.mid(data.size()), file.readAll());
    }
    // Output, error and journal are always entered, which makes three. A fourth shows that the
    // walk found at least one file, so the search cannot pass merely because it had no files to
    // look in.
    EXPECT_GT(written.size(), 3) << "the data folder has files of the app's own";

    QStringList markers = kSecrets.values();
    markers += kTokens;
    // Eight credentials and ten tokens, each in at most eight forms, are looked for in every
    // entry. The checks go on after a hit, so one run lists every place a marker turned up and the
    // form it had there.
    for (const QString& marker : markers)
        for (const QByteArray& form : encodings(marker))
            for (auto it = written.begin(); it != written.end(); ++it)
                EXPECT_FALSE(it.value().contains(form))
                    << marker.toStdString() << " as " << form.constData() << " in "
                    << it.key().toStdString();
}
