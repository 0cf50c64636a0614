// Names the instances of a table-driven test after the name of their row.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace rumitaku::test {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// For a table run against several implementations: the implementation's
// name, then the row's.
struct ImplementationAndRowName {
  template <class Implementation, class Row>
  std::string operator()(
      const ::testing::TestParamInfo<std::tuple<Implementation, Row>>& info) const {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  }
};

}  // namespace rumitaku::test
