-- The positions window reads a monitoring's positions newest first within a period.
CREATE INDEX IX_MONITHISTPOS_DTPOS ON monithistpos (cdMonit, dtPos);
-- The search box around a position.
CREATE INDEX IX_CIDADE_VLLAT ON CIDADE (vlLat, vlLong);
