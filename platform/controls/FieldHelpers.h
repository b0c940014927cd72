#pragma once
// Typed dates into date-time fields, and JPEG photos out of blob fields.

#include <QImage>
#include <QString>
#include <stdexcept>

namespace kdv::data {
class Field;
}

namespace kdv::controls {

// The stored bytes are not a picture this program can read.
class InvalidImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date after 30/12/1899 typed in the workstation's format is stored, an earlier or zero one
// clears the field (True). Text that is not a date clears the field; True only for the empty
// date mask "  /  /    ".
bool AtribuiDataCampo(data::Field& campo, const QString& texto);

// The JPEG picture stored in the field, or an empty picture for a null or empty field. Bytes
// that are not a JPEG picture raise InvalidImageError.
void CarregaFotoCampo(const data::Field& campo, QImage& foto);

}  // namespace kdv::controls
