#pragma once

// The traditional divisions of the text a reader lists or goes to. A quarter is a quarter of a
// hizb (rub' al-hizb): four to a hizb, two hizbs to a juz.
enum class DivisionKind { Juz, Hizb, Quarter, Page, Manzil };
