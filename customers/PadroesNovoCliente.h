#pragma once
// The suite's defaults of a new customer: the AE print text and the parameters every new customer
// starts with, set over the defaults of the row itself.

namespace kdv::data {
class DataSet;
}

namespace kdv::customers {

extern const char* const kTextoAEPadrao;

// Sets the defaults on the new row (a data set in insert holding every column of the row).
void aplicaPadroesSistema(data::DataSet& cliente);

}  // namespace kdv::customers
