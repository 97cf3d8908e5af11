// What the error box and boardmime-render say about a failure that stopped a command.
#include "picture/error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace boardmime {
namespace {

TEST(FailureMessage, UserErrorsStandOthersAreInternalAndMemoryIsNamed)
{
    // Each kind of failure gets its own text: a UserError's text unchanged, std::bad_alloc a fixed
    // sentence, any other std::exception its what() after "Internal error: ", and a thrown
    // non-exception such as an int a generic sentence.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(UserError("Cannot write \"QX001.bmp\": No space left on device")),
         "Cannot write \"QX001.bmp\": No space left on device"},
        {std::make_exception_ptr(std::bad_alloc()),
         "There is not enough memory for this command; it was stopped."},
        {std::make_exception_ptr(std::out_of_range("vector::_M_range_check")), "Internal error: vector::_M_range_check"},
        {std::make_exception_ptr(42), "Internal error of an unknown kind."},
    };
    // The structured binding splits each pair into the thrown exception and the message expected
    // for it.
    for (const auto& [failure, message] : cases)
        EXPECT_EQ(failure_message(failure), message);
}

} // namespace
} // namespace boardmime
