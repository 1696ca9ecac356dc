/*
 * Looks up configured codes as different readers see them and compares the action found with a
 * table of expectations. The first test walks that table; the second checks the helpers that
 * decide whether a code counts as a function and how a number is read from text.
 */
#include "screens/FunctionCodes.h"

#include <gtest/gtest.h>

using function_codes::Action;
using function_codes::actionFor;
using function_codes::Reader;

TEST(FunctionCodes, EachReaderFindsItsOwnMeaning) {
    struct Case {
        Reader reader;
        const char* code;
        Action action;
    };
    // The same code can differ by reader: "2" is About in the bar but None in the web view, and
    // "10" is None in the bar but LoadJumpUrl in the tab bar.
    const Case cases[] = {
        // The bar reads integer values: text without digits shares.
        {Reader::NavBar, "abc", Action::Share},
        {Reader::NavBar, "", Action::Share},
        {Reader::NavBar, "2", Action::About},
        {Reader::NavBar, "7px", Action::Reload},
        {Reader::NavBar, "-1", Action::None},
        {Reader::NavBar, "10", Action::None},
        {Reader::NavBar, "11", Action::None},
        {Reader::NavBar, "12", Action::None},
        {Reader::NavBar, "17", Action::None},
        {Reader::NavBar, "14", Action::BackHome},
        {Reader::NavBar, "16", Action::CloseTopRefresh},
        {Reader::NavBar, "999", Action::None},
        // The others compare the text.
        {Reader::FunctionPWKWebview, "8", Action::AskToClose},
        {Reader::FunctionPWKWebview, "999", Action::WatchNetwork},
        {Reader::FunctionPWKWebview, "2", Action::None},
        {Reader::TabBarFunctionClick, "10", Action::LoadJumpUrl},
        {Reader::TabBarFunctionClick, "other", Action::LoadJumpUrl},
        {Reader::TabBarFunctionClick, "tel:123", Action::LinkOrScript},
        {Reader::TabBarFunctionClick, "abc", Action::LinkOrScript},
        {Reader::LeftMenu, "6", Action::PostToPages},
        {Reader::LeftMenu, "13", Action::RedPacket},
        {Reader::LeftMenu, "https://site.test/x", Action::OpenItemAddress},
    };
    // EXPECT lets the later rows run after a mismatch, so the message names the reader and code.
    for (const Case& c : cases)
        EXPECT_EQ(actionFor(c.reader, QString::fromLatin1(c.code)), c.action)
            << int(c.reader) << " " << c.code;
}

TEST(FunctionCodes, ButtonsShowForEveryCodeButNoneAndMinusOne) {
    EXPECT_FALSE(function_codes::hasFunction(QString()));
    EXPECT_FALSE(function_codes::hasFunction(QStringLiteral("-1")));
    EXPECT_TRUE(function_codes::hasFunction(QStringLiteral("0")));
    // The space is skipped, the sign kept, and reading stops at the x.
    EXPECT_EQ(function_codes::integerValue(QStringLiteral(" -12x")), -12);
}
