// Registers every game component with the engine.
