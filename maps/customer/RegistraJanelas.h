#pragma once

namespace kdv::maps::customer {

// The windows of a customer's support points, opened by class name.
void registraJanelas();

}  // namespace kdv::maps::customer
