#include "db_exception.h"

db_exception::db_exception(int code, const char* arguments) : m_code(code)
{
    if (arguments && *arguments)
        m_arguments = std::make_shared<const std::string>(arguments);
}
