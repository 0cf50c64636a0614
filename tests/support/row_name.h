// Names the instances of a table-driven test after the name of their row.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace rumitaku::test {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace rumitaku::test
