#pragma once
// The marking area's follower of the fiscal books: when a receipt is formed
// the FN forms its notification of sale (the codes the receipt sold, with
// the receipt's number and fiscal sign) and lets the held check results go;
// a cancelled receipt drops both.

class TEmuBooksListener;
TEmuBooksListener &EmuMarkingFollower();
