/*
 * Keeps the tab factories in a map keyed by ordem, so listing them yields ascending order.
 */
#include "customers/AbaCliente.h"

#include <algorithm>
#include <map>

namespace kdv::customers {

namespace {

// Created on first use, so registrations during static initialization find it ready.
std::map<int, RegistroAba>& registro() {
    static std::map<int, RegistroAba> r;
    return r;
}

}  // namespace

void registraAba(RegistroAba r) {
    registro().insert_or_assign(r.ordem, std::move(r));
}

std::vector<RegistroAba> abasRegistradas() {
    std::vector<RegistroAba> v;
    for (const auto& [ordem, r] : registro())
        v.push_back(r);
    return v;
}

}  // namespace kdv::customers
