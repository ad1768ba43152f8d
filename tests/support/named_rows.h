#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace glyfana::testing {

// A row of a test table that carries its own name.
template <class Row>
concept NamedRow = requires(const Row &row)
{
    {
        row.name
        } -> std::convertible_to<std::string_view>;
};

// Names each instance of a table's test by its row: INSTANTIATE_TEST_SUITE_P(..., RowName()).
struct RowName
{
    template <class Info> std::string operator()(const Info &info) const
    {
        return std::string(std::string_view(info.param.name));
    }
};

// What a failing row prints instead of its bytes. GoogleTest finds it by the row's namespace, so
// a test brings it there with `using glyfana::testing::PrintTo;`.
template <NamedRow Row> void PrintTo(const Row &row, std::ostream *out)
{
    *out << std::string_view(row.name);
}

} // namespace glyfana::testing
