// Stands in for a resource group that holds no files.
