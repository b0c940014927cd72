-- The web route viewer and its toolbar: the route page's base address and the path of a
-- customer's contingency-plan document (its default position interval, vlPpmPadrao, comes with
-- the trip's finish).
ALTER TABLE PARAM ADD dsUrlConstrutorRota VARCHAR(500) NULL;
ALTER TABLE Cliente ADD dsArqPCont VARCHAR(500) NULL;
