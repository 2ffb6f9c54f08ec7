// The opening checks of front ends and engines: each refusal reports its code from the site the
// caller passed in, and a check that passes reports nothing.
#include <cstdint>
#include <string>

#include "zelk_enginetestsupport.h"
#include "zelk_openingchecks.h"

namespace zelk_engine_test {
namespace {

// An input whose output header is the given one (null for an input without header).
class StubInput : public ZELK_Engine {
public:
    StubInput(ZELK_Manager* manager, const ZELK_Header* header)
        : ZELK_Engine(manager), header_(header)
    {
    }
    bool execute() override { return false; }
    const ZELK_Header* header() override { return header_; }
    ZELK_SrcBuffer* src_buffer() override { return nullptr; }
    ZELK_Vector<ZELK_Engine*> branch(std::uint32_t) override
    {
        return ZELK_Vector<ZELK_Engine*>(manager());
    }

private:
    const ZELK_Header* header_;
};

enum class Input { none, headerless, whole };

struct OpeningCase {
    const char* name;
    Input input;
    bool arguments;  // the other arguments the caller tests are all there
    bool refused;    // input_header refuses
    bool given;      // input_given passes
};

const OpeningCase OPENING_CASES[] = {
    {"NullInput", Input::none, true, true, false},
    {"InputWithoutHeader", Input::headerless, true, true, true},
    {"MissingArgument", Input::whole, false, true, true},
    {"NullInputAndMissingArgument", Input::none, false, true, false},
    {"WholeInput", Input::whole, true, false, true},
};

// The three kinds of input, made over the test's manager.
struct Inputs {
    explicit Inputs(ZELK_Manager* manager)
        : header(manager), headerless(manager, nullptr), whole(manager, &header)
    {
        zelk_test::set_header(header, 5, 3);
    }
    ZELK_Engine* pick(Input input)
    {
        switch (input) {
        case Input::headerless:
            return &headerless;
        case Input::whole:
            return &whole;
        default:
            return nullptr;
        }
    }
    ZELK_Header header;
    StubInput headerless;
    StubInput whole;
};

class ZelkOpeningChecks : public EngineTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(ZelkOpeningChecks, InputHeaderReportsFromTheCallersSite)
{
    const OpeningCase& c = GetParam();
    Inputs inputs(&manager());
    ZELK_Engine* in = inputs.pick(c.input);
    const ZELK_Header* got =
        input_header(&manager(), in, {"Test_Front::engine()", "test_front", 48}, c.arguments);
    if (!c.refused) {
        EXPECT_EQ(got, &inputs.header);
        EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
        return;
    }
    EXPECT_EQ(got, nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "Test_Front::engine()",
                  "test_front", 48);
}

TEST_P(ZelkOpeningChecks, InputGivenLooksOnlyAtTheInput)
{
    const OpeningCase& c = GetParam();
    Inputs inputs(&manager());
    ZELK_Engine* in = inputs.pick(c.input);
    EXPECT_EQ(input_given(&manager(), in, {"Test_Front::engine()", "test_front", 66}), c.given);
    if (c.given) {
        EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
        return;
    }
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "Test_Front::engine()",
                  "test_front", 66);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ZelkOpeningChecks, testing::ValuesIn(OPENING_CASES),
                         [](const testing::TestParamInfo<OpeningCase>& info) {
                             return std::string(info.param.name);
                         });

struct VersionCase {
    std::uint32_t version;
    bool compatible;
};

// 1.4 with the lower half at most 1.0 is compatible; the current and the deskew engines'
// versions among them.
const VersionCase VERSION_CASES[] = {
    {INTERFACE_VERSION, true}, {0x01040000u, true},  {0x01040100u, true},
    {0x01040101u, false},      {0x01040200u, false}, {0x01050100u, false},
    {0x01030100u, false},      {0x02040100u, false}, {0x00000000u, false},
};

class ZelkVersionCheck : public EngineTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(ZelkVersionCheck, RefusesAnIncompatibleVersionFromTheCallersSite)
{
    const VersionCase& c = GetParam();
    const bool ok =
        check_version(&manager(), {"Test_Engine::initiate()", "test_engine", 111}, c.version);
    EXPECT_EQ(ok, c.compatible) << std::hex << c.version;
    if (c.compatible) {
        EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
        return;
    }
    expect_report(manager().status(), ZELK_Status::ERROR_VERSION, "Test_Engine::initiate()",
                  "test_engine", 111);
}

INSTANTIATE_TEST_SUITE_P(Versions, ZelkVersionCheck, testing::ValuesIn(VERSION_CASES));

using ZelkVersionDefault = EngineTest;

// Without a version argument the check tests the version this library is built with.
TEST_F(ZelkVersionDefault, TheBuiltInVersionPasses)
{
    EXPECT_TRUE(check_version(&manager(), {"Test_Engine::initiate()", "test_engine", 111}));
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

}  // namespace
}  // namespace zelk_engine_test
