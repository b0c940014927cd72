-- Default position intervals the finish of a trip sets back on the vehicle.
UPDATE Cliente SET vlPpmPadrao = 15 WHERE cdCli IN (101, 102);
UPDATE Cliente SET vlPpmPadrao = 0 WHERE cdCli = 103;
