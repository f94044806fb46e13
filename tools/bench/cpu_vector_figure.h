// The figure "cpu_vector": the product's vector throughput test beside the harness's own
// multiply-add peak probe on as many threads.
#pragma once

// Runs rounds × trials pairs (product, probe; the order alternating), prints a table and the line
// "ratio cpu_vector <median of product / probe>".
void runCpuVectorFigure(int rounds, int trials);
