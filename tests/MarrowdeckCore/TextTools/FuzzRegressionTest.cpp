// Replays the inputs the fuzz targets once failed on (fuzz/regressions/) with
// the same checks the targets make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"

using namespace marrowdeck;

namespace {

// Each file becomes one input, read whole. A missing folder gives an empty list rather than an
// error, so a caller that loops over the result then checks nothing. The order of the inputs is
// unspecified.
std::vector<std::string> regressions(const std::string& target)
{
    // Built from the path of this source file: three steps up from tests/MarrowdeckCore/TextTools
    // is the folder that holds both tests and fuzz.
    const auto folder = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/regressions" / target;
    std::vector<std::string> inputs;
    if (!std::filesystem::is_directory(folder)) return inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return inputs;
}

TEST(FuzzRegressionTest, JSONParser)
{
    for (const std::string& text : regressions("JSONParserFuzz")) {
        // Stands outside the try block because quoted text must parse whatever bytes it holds;
        // invalid UTF-8 comes back repaired, not as it went in.
        EXPECT_EQ(JSONTools::parse(JSONTools::quote(text)), JSONValue::string(unicode::repairUtf8(text)));
        try {
            const JSONValue value = JSONTools::parse(text);
            EXPECT_EQ(JSONTools::parse(JSONTools::render(value, 2, false)), value);
            EXPECT_EQ(JSONTools::parse(JSONTools::render(value, 0, true)), value);
            JSONTools::keyPaths(text);
        } catch (const JSONParseError& error) {
            EXPECT_GE(error.line(), 1);
            EXPECT_GE(error.column(), 1);
        }
    }
}

TEST(FuzzRegressionTest, ContactsToCSV)
{
    const std::vector<std::string> inputs = regressions("ContactsToCSVFuzz");
    EXPECT_FALSE(inputs.empty());
    for (const std::string& text : inputs) {
        const std::vector<Contact> contacts = ContactsToCSV::contacts(text);
        for (const Contact& contact : contacts) EXPECT_FALSE(contact.isEmpty());
        ContactsToCSV::csv(contacts, true);
    }
}

TEST(FuzzRegressionTest, LocalAction)
{
    for (const std::string& input : regressions("LocalActionFuzz")) {
        // The first byte picks the action, so an empty input has none, and substr(1) would throw
        // on it.
        if (input.empty()) continue;
        const std::string text = input.substr(1);
        LocalAction::suggested(text);
        try {
            // The cast keeps the index from going negative where char is signed. With 14 actions a
            // first byte of 15 picks index 1, so adding an action changes what saved inputs run.
            LocalAction::allCases()[static_cast<unsigned char>(input[0]) % LocalAction::caseCount].run(text);
        } catch (const TransformError&) {
        }
    }
}

}  // namespace
