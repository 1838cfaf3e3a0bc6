// MAIN: the whole program, from the title picture to the closing screen.
#pragma once

void MAIN();
