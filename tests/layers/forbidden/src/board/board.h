// Stands for the board layer in the include check's own test.
