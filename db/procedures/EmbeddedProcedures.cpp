/*
 * Fills the embedded engine's two process-wide registries, one for stored procedures and one for
 * database functions, by handing them to each module's registrar in turn. The modules keep their
 * implementations file-local, so a registrar left out of this list leaves its names unknown to the
 * engine.
 */
#include "db/procedures/EmbeddedProcedures.h"

#include "db/procedures/AccessProcedures.h"
#include "db/procedures/AuditProcedures.h"
#include "db/procedures/ResearchProcedures.h"

namespace kdv::db {

void registerEmbeddedProcedures() {
    ProcedureRegistry& registry = ProcedureRegistry::instance();
    registerDomainProcedures(registry);
    registerKeyProcedures(registry);
    registerLogProcedures(registry);
    registerMonitoringProcedures(registry);
    registerAlertProcedures(registry);
    registerAccessProcedures(registry);
    registerResearchProcedures(registry);
    registerAddressProcedures(registry);
    registerTargetProcedures(registry);
    registerSupportPointProcedures(registry);
    registerRouteProcedures(registry);
    registerPlaceFunctions(FunctionRegistry::instance());
    registerTextFunctions(FunctionRegistry::instance());
    registerTripFunctions(FunctionRegistry::instance());
    registerVehicleFunctions(FunctionRegistry::instance());
    // Also brings in F_FORMATA_ZEROS_ESQUERDA, which the INSERT of FATspIncluirAtualizarClientes
    // calls by name: customer code 123 is stored as 000123.
    registerBillingFunctions(FunctionRegistry::instance());
    // Covers the item, invoice, lifecycle, membership and ERP export registrars too, so they are
    // not called here.
    registerContractProcedures(registry);
    // Needs both registries, since GetStrSitViagem is a function registered beside the trip
    // procedures.
    registerTripLifecycleProcedures(registry, FunctionRegistry::instance());
    registerTripConsultFunctions(FunctionRegistry::instance());
    registerTripHistoryProcedures(registry);
    registerTripRouteChangeProcedures(registry);
    registerTripTargetProcedures(registry);
    registerDocumentProcedures(registry, FunctionRegistry::instance());
    registerCustomerProcedures(registry, FunctionRegistry::instance());
    registerPseudonymProcedures(registry);
    registerProductProcedures(registry);
    registerDrivingProfileProcedures(registry);
    registerRuleTechnologyProcedures(registry);
    registerAreaRiscoProcedures(registry);
    registerDuplicaContingenciaProcedures(registry);
    registerCustomerResearchProcedures(registry);
    registerPositionProcedures(registry, FunctionRegistry::instance());
}

}  // namespace kdv::db
