// The register simulator process of the register tests, built into this binary as well.
#include "../fiscal/SimulatorProcess.cpp"
