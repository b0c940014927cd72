#pragma once
// Group "URA" of the customer window: the phone-IVR settings, the reason asked when a stored
// customer's settings change, and the change-log row the save writes.

namespace kdv::customers {

void registraUra();

}  // namespace kdv::customers
