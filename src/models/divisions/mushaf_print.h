#pragma once

// The two Madinah prints whose page numbers the program knows. It numbers its pages as the 1421
// print, whose lines its page view draws; the older 1405 print (the numbers of the Tanzil
// metadata) begins 25 of its 604 pages on another verse, and stays available on request.
enum class MushafPrint { Madinah1421, Madinah1405 };
