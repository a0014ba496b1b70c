#pragma once
// Counts of the process's database trouble, for the operator's metrics:
// statements the database failed, and commands run again after a conflict
// with a concurrent one.

namespace server {

void CountStoreError();
void CountStoreRetry();
long long StoreErrors();
long long StoreRetries();

}  // namespace server
