#include "picture/error.h"

#include <new>

namespace boardmime {

std::string failure_message(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory for this command. It was stopped; nothing else was changed.";
    } catch (const std::exception& e) {
        return std::string("Internal error: ") + e.what();
    } catch (...) {
        return "Internal error of an unknown kind.";
    }
}

} // namespace boardmime
