-- The operator's phone extension, asked at login by the modules that require one.

ALTER TABLE OP ADD FLRAMALLOGIN SMALLINT NULL;
ALTER TABLE OP ADD NRRAMAL VARCHAR(4) NULL;
