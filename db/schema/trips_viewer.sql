-- The web route viewer and its toolbar: the route page's base address, the position intervals
-- of a risk rule (inside and outside risk areas, minutes) and the path of a customer's
-- contingency-plan document (its default position interval, vlPpmPadrao, comes with the trip's
-- finish).
ALTER TABLE PARAM ADD dsUrlConstrutorRota VARCHAR(500) NULL;
ALTER TABLE GerRiscoCli ADD vlIntervMonitRisco INT NULL;
ALTER TABLE GerRiscoCli ADD vlIntervMonitNorm INT NULL;
ALTER TABLE Cliente ADD dsArqPCont VARCHAR(500) NULL;
