#include "screens/FunctionCodes.h"

#include <initializer_list>

namespace function_codes {

namespace {

constexpr unsigned bit(Reader reader) {
    return 1u << unsigned(reader);
}

constexpr unsigned navBar = bit(Reader::NavBar);
constexpr unsigned tabClick = bit(Reader::TabBarFunctionClick);
constexpr unsigned pages = bit(Reader::FunctionPWKWebview);
constexpr unsigned leftMenu = bit(Reader::LeftMenu);

struct Row {
    const char* code;
    unsigned readers;
    Action action;
};

// The first row that names the code for the reader wins.
// clang-format off
constexpr Row rows[] = {
    {"0",        navBar | tabClick | leftMenu, Action::Share},
    {"1",        navBar | tabClick | leftMenu, Action::Scan},
    {"2",        navBar | tabClick | leftMenu, Action::About},
    {"3",        navBar | tabClick | leftMenu, Action::CleanCache},
    {"4",        navBar | tabClick | leftMenu, Action::OpenInBrowser},
    {"5",        navBar | tabClick | pages,    Action::Forward},
    {"6",        navBar | tabClick | pages,    Action::Back},
    {"7",        navBar | tabClick | pages,    Action::Reload},
    {"8",        navBar | tabClick | pages,    Action::AskToClose},
    // The left menu hands "5" to "8" to the page screens.
    {"5",        leftMenu,                     Action::PostToPages},
    {"6",        leftMenu,                     Action::PostToPages},
    {"7",        leftMenu,                     Action::PostToPages},
    {"8",        leftMenu,                     Action::PostToPages},
    {"9",        navBar | tabClick,            Action::ShowLeftMenu},
    {"10",       tabClick,                     Action::LoadJumpUrl},
    // On the navigation bar "10" to "12" are the callers' business.
    {"10",       navBar,                       Action::None},
    {"11",       navBar,                       Action::None},
    {"12",       navBar,                       Action::None},
    {"13",       navBar | tabClick | leftMenu, Action::RedPacket},
    {"14",       navBar,                       Action::BackHome},
    {"15",       navBar,                       Action::CloseTop},
    {"16",       navBar,                       Action::CloseTopRefresh},
    {"999",      pages,                        Action::WatchNetwork},
    {"other",    tabClick,                     Action::LoadJumpUrl},
};
// clang-format on

/// What a reader does with a code that no row names.
Action otherwise(Reader reader) {
    switch (reader) {
    case Reader::TabBarFunctionClick:
        return Action::LinkOrScript;
    case Reader::LeftMenu:
        return Action::OpenItemAddress;
    case Reader::NavBar:
    case Reader::FunctionPWKWebview:
        break;
    }
    return Action::None;
}

} // namespace

int integerValue(const QString& code) {
    const QString text = code.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 1'000'000'000) break;
    }
    return int(negative ? -value : value);
}

Action actionFor(Reader reader, const QString& code) {
    const QString key = reader == Reader::NavBar ? QString::number(integerValue(code)) : code;
    for (const Row& row : rows)
        if ((row.readers & bit(reader)) && key == QLatin1String(row.code)) return row.action;
    return otherwise(reader);
}

bool hasFunction(const QString& code) {
    return !code.isEmpty() && code != QLatin1String("-1");
}

} // namespace function_codes
